// A record read twice in pieces: the first reading's verdict, and a second reading of a text that
// is no longer the one the first read.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/checks.h"
#include "core/streamedrecord.h"
#include "core/streamedtext.h"
#include "rawtext/editortext.h"

namespace {

using namespace tarq;

// A text's bytes in pieces of `step`; a read at `failAt` throws.
class TextSource : public rawtext::ByteSource {
 public:
  explicit TextSource(std::string text, std::size_t step = 7, std::size_t failAt = std::string::npos)
      : text_(std::move(text)), step_(step), failAt_(failAt) {}
  std::size_t read(char* into, std::size_t most) override {
    if (at_ >= failAt_) throw std::runtime_error("unreadable");
    const std::size_t n = std::min({most, step_, text_.size() - at_});
    text_.copy(into, n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t step_;
  std::size_t failAt_;
  std::size_t at_ = 0;
};

struct Collected : FieldSink {
  std::string rootName;
  std::vector<std::string> fields;
  void root(std::string_view name) override { rootName = name; }
  void field(const StreamedField& f) override {
    fields.push_back(std::string(f.name) + "=" + std::string(f.value) + "@" + std::to_string(f.position.line) + ":" +
                     std::to_string(f.position.column));
  }
};

constexpr std::uint64_t kCapacity = 1 << 20;
const std::string kRecord = "<Label>\n  <C103>F1</C103>\r\n\t<C104/>\r  <C103>x</C103>\n</Label>\n";

TEST(StreamedRecord, HandsOnEachFieldWithItsPlaceAndFindings) {
  TextSource first(kRecord);
  const auto size = streamableSize(first, kCapacity);
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, kRecord.size() + 4);  // every lone break made CR LF
  TextSource second(kRecord);
  Collected sink;
  const StreamedRecord record = streamRecord(second, sink, kCapacity, *size);
  EXPECT_EQ(sink.rootName, "Label");
  EXPECT_EQ(sink.fields, (std::vector<std::string>{"C103=F1@2:3", "C104=BLANK@3:2", "C103=x@4:3"}));
  EXPECT_EQ(record.count(), 3u);
  std::vector<std::string> findings;
  record.forEachFindingFacts([&](TextPosition at, const FindingFacts& facts) {
    std::string words;
    appendFindingText(words, facts);
    findings.push_back(std::to_string(at.line) + ":" + words);
  });
  EXPECT_EQ(findings, (std::vector<std::string>{"4:C103 is given again; the first one is on line 2"}));
}

TEST(StreamedRecord, TheFirstReadingRefusesWhatItCannotAnswerExactly) {
  const std::string table[] = {
      "",
      "<Label><C103>x</C104></Label>",
      "\xEF\xBB\xBF<Label/>",
      "<Label>\xE9</Label>",
      std::string("<Label/>\0", 9),
      "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><Label/>",
  };
  for (const std::string& text : table) {
    TextSource source(text);
    EXPECT_FALSE(streamableSize(source, kCapacity)) << testing::PrintToString(text);
  }
  TextSource tooLarge(kRecord);
  EXPECT_FALSE(streamableSize(tooLarge, kRecord.size()));  // its editor's text is larger
  TextSource unreadable(kRecord, 7, 14);
  EXPECT_FALSE(streamableSize(unreadable, kCapacity));
}

// The first reading builds no field, only proves the text parses: it takes exactly the texts
// the reading that hands each field on takes, the handlers' own refusals included.
TEST(StreamedRecord, TheFirstReadingTakesWhatTheSecondTakes) {
  const auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<e>";
    for (int i = 0; i < depth; ++i) text += "</e>";
    return "<Label>" + text + "</Label>";
  };
  const std::string table[] = {
      kRecord,
      "<Label>\n  text <C103>x<b>y</b></C103> tail &amp; more\n</Label>",
      "<Label><!-- c --><?pi data?><![CDATA[x]]>&#x20;<C104/>\n</Label>",
      "<Label> &#32;&#x9; <C103><![CDATA[]]></C103>&#10;</Label>",
      "<!DOCTYPE Label [<!ENTITY e 'v'>]><Label><C103>&e;</C103>&e;</Label>",
      "<!DOCTYPE Label [<!ENTITY e '<C103>v</C103>'>]><Label>&e;</Label>",
      "<!DOCTYPE Label [<!ENTITY a 'xxxxxxxxxx'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
      "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
      "<Label><C103>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</C103></Label>",
      nested(255),
      nested(256),
      nested(300),
      "<Label><C103>x</C103>\n<C103>",
      "<Label><C103>x</C103><C104></Label>",
      "<Label>&undeclared;</Label>",
      "<Label/>",
  };
  for (const std::string& text : table) {
    TextSource first(text);
    const std::optional<std::uint64_t> size = streamableSize(first, kCapacity);
    TextSource second(text);
    Collected sink;
    bool secondTakes = true;
    try {
      const std::uint64_t editorSize = rawtext::fromFileBytes(text).utf8.size();
      streamRecord(second, sink, kCapacity, editorSize);
      EXPECT_EQ(size, editorSize) << testing::PrintToString(text);
    } catch (...) {
      secondTakes = false;
    }
    EXPECT_EQ(size.has_value(), secondTakes) << testing::PrintToString(text);
  }
}

// The second reading of a text that changed since the first throws; the fields it handed on
// before are the ones of the text it read. The record's end comes after what is read ahead of
// the parse.
TEST(StreamedRecord, ASecondReadingOfAnotherTextThrows) {
  const std::string record = kRecord.substr(0, kRecord.find("</Label>")) + std::string(100000, ' ') + "</Label>\n";
  TextSource first(record);
  const std::uint64_t size = streamableSize(first, kCapacity).value();
  struct Case {
    const char* what;
    std::string text;
    std::size_t fieldsBefore;
  } table[] = {
      {"cut short at its end", record.substr(0, record.size() - 4), 3},
      {"longer, still well-formed", record + "\n", 3},
      {"a NUL at its end", record + std::string(1, '\0'), 3},
      {"a byte order mark", "\xEF\xBB\xBF" + record, 0},
  };
  for (const Case& c : table) {
    TextSource second(c.text);
    Collected sink;
    EXPECT_ANY_THROW(streamRecord(second, sink, kCapacity, size)) << c.what;
    EXPECT_EQ(sink.fields.size(), c.fieldsBefore) << c.what;
  }
  TextSource unreadable(record, 7, 70000);
  Collected sink;
  EXPECT_THROW(streamRecord(unreadable, sink, kCapacity, size), std::runtime_error);
}

}  // namespace
