#include "gui/fieldfilter.h"

#include <QStringList>

#include <string_view>

#include "core/checks.h"
#include "core/labeltree.h"

namespace tarq::gui {
namespace {

using WordSet = std::uint64_t;  // bit k: word k is found; a query holds at most 64 words

constexpr std::size_t kMaxWords = 64;

// Case-folds UTF-8 into `out`: bytes below 0x80 by a table, anything else through Qt's
// Unicode folding. A folded word with characters beyond ASCII can never be found in ASCII
// text, so the fast path is exact.
std::string_view folded(std::string_view text, std::string& out) {
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      out = QString::fromUtf8(text.data(), qsizetype(text.size())).toCaseFolded().toUtf8().toStdString();
      return out;
    }
    out[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  return out;
}

class Matcher {
 public:
  explicit Matcher(const FieldQuery& query) : words_(query.words) {
    if (words_.size() > kMaxWords) words_.resize(kMaxWords);
    all_ = words_.size() == kMaxWords ? ~WordSet(0) : (WordSet(1) << words_.size()) - 1;
  }
  WordSet all() const { return all_; }
  // The words of those still missing that the text holds, added to `found`.
  void find(std::string_view text, WordSet& found) {
    if (found == all_ || text.empty()) return;
    const std::string_view hay = folded(text, buffer_);
    for (std::size_t k = 0; k < words_.size(); ++k) {
      if (!(found & (WordSet(1) << k)) && hay.find(words_[k]) != std::string_view::npos) found |= WordSet(1) << k;
    }
  }

 private:
  std::vector<std::string> words_;
  WordSet all_ = 0;
  std::string buffer_;
};

}  // namespace

FieldQuery fieldQuery(const QString& typed, bool onlyWithFindings) {
  FieldQuery query;
  query.onlyWithFindings = onlyWithFindings;
  for (const QString& word : typed.simplified().toCaseFolded().split(u' ', Qt::SkipEmptyParts))
    query.words.push_back(word.toUtf8().toStdString());
  return query;
}

std::vector<std::uint32_t> matchingFields(const LabelTree& tree, const FieldQuery& query) {
  Matcher matcher(query);
  // What each name's code and description hold, found once a name.
  std::vector<WordSet> byName(tree.nameCount());
  std::vector<bool> named(tree.nameCount(), false);
  const std::vector<Finding>& findings = tree.findings();
  std::size_t next = 0;  // the first finding of field i or after
  std::string text;
  std::vector<std::uint32_t> shown;
  for (std::size_t i = 0; i < tree.fieldCount(); ++i) {
    const std::size_t first = next;
    while (next < findings.size() && findings[next].field == i) ++next;
    if (query.onlyWithFindings && first == next) continue;
    const std::uint32_t name = tree.fieldNameId(i);
    if (!named[name]) {
      WordSet found = 0;
      matcher.find(tree.fieldName(i), found);
      matcher.find(tree.fieldDescription(i), found);
      byName[name] = found;
      named[name] = true;
    }
    WordSet found = byName[name];
    matcher.find(tree.valueCaption(i), found);
    for (std::size_t k = first; k < next && found != matcher.all(); ++k) {
      text.clear();
      appendFindingText(text, tree, findings[k]);
      matcher.find(text, found);
    }
    if (found == matcher.all()) shown.push_back(static_cast<std::uint32_t>(i));
  }
  return shown;
}

QString groupedCount(std::size_t count) {
  QString digits = QString::number(qulonglong(count));
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
  return digits;
}

}  // namespace tarq::gui
