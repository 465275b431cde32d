#include "core/xmldocument.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <unordered_map>

#include "core/entityexpansion.h"
#include "core/locate.h"
#include "core/reasons.h"
#include "core/windows1252decoder.h"
#include "rawtext/declaration.h"
#include "rawtext/detect.h"
#include "rawtext/encoding.h"
#include "rawtext/linetext.h"

namespace tarq {

XmlParseError::XmlParseError(std::string reason, int line, std::string lineText, int column)
    : std::runtime_error(reason),
      reason_(std::move(reason)),
      line_(line),
      column_(column),
      lineText_(std::move(lineText)) {}

NodeValue XmlContent::value(std::size_t i) const {
  const Child& c = children_[i];
  if (c.kind == NodeKind::Element) {
    if (c.content == ElementContent::Other) return {ValueKind::Markup, {}};
    if (c.content == ElementContent::Nothing) return {ValueKind::Blank, {}};
  } else if (c.kind == NodeKind::EntityReference) {
    return {ValueKind::Blank, {}};
  }
  if (c.textLength == 0) return {ValueKind::Blank, {}};
  return {ValueKind::Text, std::string_view(text_).substr(c.textOffset, c.textLength)};
}

// Where each child of the document element starts in the text, in bytes, taken from the
// parser's place in the text as it reads each child: the text is not read a second time for
// them. Only for a text the parser reads as UTF-8 itself, whose offsets in the parser's input
// are the text's own. A place that does not hold what its child starts with or ends with (as
// a parser release reporting its events at other places would give) drops them all, and the
// text is read again for them.
class ChildPlaces {
 public:
  ChildPlaces(std::string_view text, bool taken) : text_(text), taken_(taken) {}
  void readBy(xmlParserCtxtPtr ctxt) { ctxt_ = ctxt; }

  // The document element's start tag is read; the parser stands on its ">".
  void contentStarts() {
    if (!taken_) return;
    from_ = here();
    if (from_ > 0 && from_ < text_.size() && text_[from_ - 1] != '>' && text_[from_] == '>') ++from_;
    check(from_ > 0 && from_ <= text_.size() && text_[from_ - 1] == '>');
  }
  // A child that is markup (an element, a comment, an instruction, a CDATA section) starts at
  // the first "<" since the last child ended: a text between them holds none.
  void markup() {
    if (!taken_) return;
    const std::size_t at = text_.find('<', from_);
    check(at < here());
    add(at);
  }
  // A text starts where its first character that is not white space is.
  void text() {
    if (!taken_) return;
    const std::size_t at = startOfText(text_, from_);
    check(at < text_.size() && text_[at] != '<');
    add(at);
  }
  // An entity reference has just been read, "&" name ";".
  void reference(std::size_t nameLength) {
    if (!taken_) return;
    const std::size_t end = here();
    const std::size_t at = end - std::min(end, nameLength + 2);
    check(end <= text_.size() && at >= from_ && text_[at] == '&' && text_[end - 1] == ';');
    add(at);
  }
  // The child just read ends where the parser stands.
  void ended() {
    if (!taken_) return;
    from_ = here();
    check(from_ > 0 && from_ <= text_.size() && (text_[from_ - 1] == '>' || text_[from_ - 1] == ';'));
  }

  // Room for as many starts as the builder makes room for children: no copy as they grow.
  void reserve(std::size_t children) {
    if (taken_) starts_.reserve(children);
  }

  // The children's starts, or none if they could not be taken.
  std::vector<std::uint32_t> take() { return taken_ ? std::move(starts_) : std::vector<std::uint32_t>(); }

 private:
  // The parser's offset in the document's own input (not an entity's), in bytes.
  std::size_t here() const {
#if LIBXML_VERSION >= 21500
    const char* file = nullptr;
    int line = 0, column = 0;
    unsigned long at = 0;
    if (xmlCtxtGetInputPosition(ctxt_, 0, &file, &line, &column, &at) < 0) return std::string_view::npos;
    return static_cast<std::size_t>(at);
#else
    const long at = xmlByteConsumed(ctxt_);
    return at < 0 ? std::string_view::npos : static_cast<std::size_t>(at);
#endif
  }
  void check(bool good) {
    if (good) return;
    taken_ = false;
    starts_ = {};
  }
  void add(std::size_t at) {
    if (taken_) starts_.push_back(static_cast<std::uint32_t>(at));
  }

  std::string_view text_;
  bool taken_;
  xmlParserCtxtPtr ctxt_ = nullptr;
  std::size_t from_ = 0;  // where the last child ended
  std::vector<std::uint32_t> starts_;
};

// The names of the elements one parser context has read, each as written (prefix, colon and
// local name), kept from one record to the next while the context lives: a record's first
// element of a name then costs a lookup, not a new string and two map entries. An element's
// names come from the context's dictionary, so one pair of pointers is one name (each hit is
// checked against its text all the same). Other names (an instruction's target, an entity
// reference's) are looked up by their text. Each record numbers its names 0, 1, 2... in the
// order it meets them (`local`), as its own content keeps them.
class NameCache {
 public:
  static constexpr std::uint32_t kText = 0, kComment = 1, kCData = 2;  // the nodes' own names

  NameCache() {
    for (const char* name : {"#text", "#comment", "#cdata-section"}) ofText(name);
  }

  std::uint32_t ofElement(const xmlChar* prefix, const xmlChar* localName) {
    const std::pair<const void*, const void*> key(prefix, localName);
    // The text is compared too, which costs little: a pointer is then one name even where a
    // parser release would free its dictionary's strings while the context lives.
    if (auto it = byPointer_.find(key); it != byPointer_.end() && spells(names_[it->second], prefix, localName))
      return it->second;
    std::string name;
    if (prefix) name.append(reinterpret_cast<const char*>(prefix)).push_back(':');
    name.append(reinterpret_cast<const char*>(localName));
    return byPointer_[key] = ofText(name);
  }
  std::uint32_t ofText(std::string_view name) {
    auto [it, added] = byText_.try_emplace(std::string(name), static_cast<std::uint32_t>(names_.size()));
    if (added) {
      names_.emplace_back(name);
      local_.push_back(kNone);
    }
    return it->second;
  }

  // A new record numbers its names from 0 again.
  void startRecord() {
    for (const std::uint32_t name : met_) local_[name] = kNone;
    met_.clear();
  }
  // The record's number for a name, and whether the record meets it for the first time.
  std::pair<std::uint32_t, bool> local(std::uint32_t name) {
    std::uint32_t& id = local_[name];
    if (id != kNone) return {id, false};
    id = static_cast<std::uint32_t>(met_.size());
    met_.push_back(name);
    return {id, true};
  }
  const std::string& text(std::uint32_t name) const { return names_[name]; }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  static bool spells(const std::string& name, const xmlChar* prefix, const xmlChar* localName) {
    std::size_t at = 0;
    if (prefix) {
      const std::size_t n = std::strlen(reinterpret_cast<const char*>(prefix));
      if (name.compare(0, n, reinterpret_cast<const char*>(prefix)) != 0 || name.size() <= n || name[n] != ':')
        return false;
      at = n + 1;
    }
    return std::strcmp(name.c_str() + at, reinterpret_cast<const char*>(localName)) == 0;
  }
  struct PointerPairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& p) const {
      return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
  };

  std::unordered_map<std::pair<const void*, const void*>, std::uint32_t, PointerPairHash> byPointer_;
  std::unordered_map<std::string, std::uint32_t> byText_;
  std::vector<std::string> names_;
  std::vector<std::uint32_t> local_;  // by name: the record's number for it, or kNone
  std::vector<std::uint32_t> met_;    // the names the record has met, in order
};

// Builds an XmlContent in one pass over the parser's events: only the document element
// and its children are kept; deeper content only decides what an element's value is.
class XmlContentBuilder {
 public:
  XmlContentBuilder(XmlContent& out, ChildPlaces& places) : out_(out), places_(places) {}

  // The names of the context that reads this record.
  void useNames(NameCache& names) {
    names_ = &names;
    names_->startRecord();
  }

  // Room for what a text of this many bytes is likely to hold, so that a large record does not
  // copy its children and texts each time they outgrow their storage (and hold both copies
  // meanwhile). A label record spends 25 to 35 bytes on a child of its document element and
  // less than a third of its bytes on text; the room is more than that, as a page that is never
  // written is never resident, and at most 64 MiB each.
  void reserveFor(std::size_t bytes) {
    constexpr std::size_t kMost = std::size_t(64) << 20;
    out_.children_.reserve(std::min(bytes / 16, kMost / sizeof(Child)));
    places_.reserve(out_.children_.capacity());
    out_.text_.reserve(std::min(bytes / 2, kMost));
    // A record has some tens of names: room for them at once rather than grown step by step.
    constexpr std::size_t kNames = 64;
    out_.names_.reserve(kNames);
  }

  void startElement(const xmlChar* prefix, const xmlChar* localName) {
    if (depth_ == 0) {
      out_.rootName_ = names_->text(names_->ofElement(prefix, localName));
      places_.contentStarts();
    } else if (depth_ == 1) {
      flushText();
      places_.markup();
      Child& child = addChild(NodeKind::Element, intern(names_->ofElement(prefix, localName)));
      child.content = ElementContent::Nothing;
      contentNodes_ = 0;
    } else if (depth_ == 2) {
      flushText();
      contentNode(NodeKind::Element);
    }
    ++depth_;
  }

  void endElement() {
    if (depth_ == 1 || depth_ == 2) flushText();
    if (depth_ == 2) places_.ended();
    --depth_;
  }

  // Elements open at this point of the text.
  int depth() const { return depth_; }

  void characters(const xmlChar* ch, int len) {
    if (depth_ != 1 && depth_ != 2) return;
    if (!inText_) {
      inText_ = true;
      textStart_ = out_.text_.size();
      blankSoFar_ = true;
    }
    if (blankSoFar_) blankSoFar_ = isBlank(ch, len);
    out_.text_.append(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len));
  }

  void cdata(const xmlChar* ch, int len) { leafNode(NodeKind::CData, "#cdata-section", ch, len); }
  void comment(const xmlChar* text) { leafNode(NodeKind::Comment, "#comment", text, -1); }
  void processingInstruction(const xmlChar* target, const xmlChar* data) {
    leafNode(NodeKind::ProcessingInstruction, reinterpret_cast<const char*>(target), data, -1);
  }
  void reference(const xmlChar* name) {
    leafNode(NodeKind::EntityReference, reinterpret_cast<const char*>(name), nullptr, 0);
  }

 private:
  using Child = XmlContent::Child;

  static bool isBlank(const xmlChar* ch, int len) {
    for (int i = 0; i < len; ++i) {
      const xmlChar c = ch[i];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
  }

  // The record's own number for a name of the context's, its text kept the first time.
  std::uint32_t intern(std::uint32_t name) {
    const auto [id, first] = names_->local(name);
    if (first) out_.names_.push_back(names_->text(name));
    return id;
  }

  Child& addChild(NodeKind kind, std::uint32_t name) {
    return out_.children_.emplace_back(
        Child{static_cast<std::uint32_t>(out_.text_.size()), 0, name, kind, ElementContent::Nothing});
  }

  void setText(Child& child, std::size_t start) {
    child.textOffset = static_cast<std::uint32_t>(start);
    child.textLength = static_cast<std::uint32_t>(out_.text_.size() - start);
  }

  // A node directly inside the element being read (depth 2): only the first one, if it
  // is text, can become the element's value.
  void contentNode(NodeKind kind, std::size_t textStart = 0) {
    Child& child = out_.children_.back();
    ++contentNodes_;
    const bool text = kind == NodeKind::Text || kind == NodeKind::CData;
    if (contentNodes_ == 1 && text) {
      child.content = ElementContent::SingleText;
      setText(child, textStart);
    } else {
      if (contentNodes_ == 2 && child.content == ElementContent::SingleText) {
        out_.text_.resize(child.textOffset);
      } else if (text) {
        out_.text_.resize(textStart);
      }
      child.content = ElementContent::Other;
      child.textLength = 0;
    }
  }

  void flushText() {
    if (!inText_) return;
    inText_ = false;
    if (blankSoFar_) {  // white space alone is not kept as a node
      out_.text_.resize(textStart_);
      return;
    }
    if (depth_ == 1) {
      places_.text();
      Child& child = addChild(NodeKind::Text, intern(NameCache::kText));
      setText(child, textStart_);
    } else {
      contentNode(NodeKind::Text, textStart_);
    }
  }

  void leafNode(NodeKind kind, std::string_view name, const xmlChar* text, int len) {
    if (depth_ != 1 && depth_ != 2) return;
    flushText();
    const std::size_t n = text == nullptr ? 0
                          : len < 0       ? std::strlen(reinterpret_cast<const char*>(text))
                                          : static_cast<std::size_t>(len);
    if (depth_ == 1) {
      if (kind == NodeKind::EntityReference) {
        places_.reference(name.size());
      } else {
        places_.markup();
      }
      places_.ended();
      const std::uint32_t id = intern(kind == NodeKind::Comment ? NameCache::kComment
                                      : kind == NodeKind::CData ? NameCache::kCData
                                                                : names_->ofText(name));
      Child& child = addChild(kind, id);
      out_.text_.append(reinterpret_cast<const char*>(text), n);
      setText(child, child.textOffset);
    } else {
      const std::size_t start = out_.text_.size();
      if (kind == NodeKind::CData) out_.text_.append(reinterpret_cast<const char*>(text), n);
      contentNode(kind, start);
    }
  }

  XmlContent& out_;
  ChildPlaces& places_;
  int depth_ = 0;
  std::size_t contentNodes_ = 0;
  bool inText_ = false;
  bool blankSoFar_ = true;
  std::size_t textStart_ = 0;
  NameCache* names_ = nullptr;
};

namespace {

using rawtext::Encoding;
using rawtext::ParserEncoding;

// The parser allows this many elements open at once (the document element included); a
// parse that lifts its other limits keeps this one.
constexpr int kMaxOpenElements = 257;

// Frees the parser context, and the document its declarations were kept in, on every path.
struct ContextFree {
  void operator()(xmlParserCtxtPtr ctxt) const {
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
  }
};
using ContextHolder = std::unique_ptr<xmlParserCtxt, ContextFree>;

// A parser context, the bytes of text it has read and the names it has met.
struct Context {
  ContextHolder holder;
  std::size_t read = 0;
  std::unique_ptr<NameCache> names;  // made with the context: its names' pointers are the context's
};

// The parser context of the last parse, kept for the next one: making and freeing a context
// (and its dictionary) costs more than parsing a small record. It is kept only after a parse
// that read a well-formed text, which leaves no element, namespace or input behind;
// xmlCtxtReset clears the rest. Names stay in its dictionary, which the parser limits to
// 10,000,000 bytes; a context reads at most kMostRead bytes of text in all, whose names take
// no more than that, so every text meets the limit where a new context would. One context is
// kept for the whole program, taken by one parse at a time: a parse that finds it taken makes
// its own. (Not one a thread: a thread's objects with destructors are freed before those
// destructors run when a thread ends under mingw-w64.)
class ReusedContext {
 public:
  static constexpr std::size_t kMostRead = std::size_t(4) << 20;

  // The kept context if it may read `bytes` more, else none.
  Context take(std::size_t bytes) {
    Context kept;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      kept = std::exchange(kept_, Context());
    }
    if (kept.holder && kept.read + bytes <= kMostRead) return kept;
    return Context();
  }
  void keep(Context context) {
    if (context.read >= kMostRead) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    std::swap(kept_, context);  // the context kept before, if any, is freed outside the lock
  }

 private:
  std::mutex mutex_;
  Context kept_;
};
ReusedContext reusedContext;

// One parse: the parser context, its event handlers and the first error it reported. Event
// handlers never let an exception reach libxml2's C frames: the first one is kept, the
// parser stopped, and the exception thrown again once libxml2 has returned.
class Parse {
 public:
  Parse(std::string_view bytes, const ParserEncoding& encoding, bool liftLimits)
      : bytes_(bytes),
        encoding_(encoding),
        liftLimits_(liftLimits),
        places_(bytes, encoding.decoder.empty() && encoding.unitSize == 1),
        builder_(*content_, places_) {}

  // The content, or throws XmlParseError. Afterwards refusedEntities() tells whether the
  // parser refused the text's entities as too large or a loop.
  std::shared_ptr<const XmlContent> run();
  bool refusedEntities() const { return entitiesRefused_; }
  const EntityTable& entities() const { return entities_; }
  // Where the children start in the bytes, when the parse could tell; else none.
  std::vector<std::uint32_t> takeChildStarts() { return places_.take(); }

 private:
  static Parse& of(void* ctx) { return *static_cast<Parse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }
  // An entity's replacement text is parsed once, when it is first referred to, and handed to
  // libxml2's own tree builder, so that every later reference reuses the result instead of
  // parsing it again. Older libxml2 parses it in a context of its own; newer libxml2 in the
  // same context, below a node of its own: it builds that tree only while the context has a
  // current node, which is why the document element is built as a node (and nothing under it).
  static bool nested(void* ctx) {
    const auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    const Parse& self = of(ctx);
    return ctxt != self.ctxt_ || ctxt->node != self.documentElement_;
  }

  // Runs an event handler's own work; an exception stops the parse.
  template <typename Work>
  static void guarded(void* ctx, Work work) {
    Parse& self = of(ctx);
    if (self.pending_) return;
    try {
      work(self);
    } catch (...) {
      self.pending_ = std::current_exception();
      xmlStopParser(self.ctxt_);
    }
  }

  static void onStartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                             const xmlChar** attributes) {
    if (nested(ctx))
      return xmlSAX2StartElementNs(ctx, localName, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                                   attributes);
    guarded(ctx, [&](Parse& self) {
      if (self.builder_.depth() >= kMaxOpenElements) return self.refuse(tooDeepReason(), xmlSAX2GetLineNumber(ctx));
      if (self.builder_.depth() == 0) {
        xmlSAX2StartElementNs(ctx, localName, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                              attributes);
        self.documentElement_ = self.ctxt_->node;
      }
      self.builder_.startElement(prefix, localName);
    });
  }
  static void onEndElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    if (nested(ctx)) return xmlSAX2EndElementNs(ctx, localName, prefix, uri);
    guarded(ctx, [&](Parse& self) {
      self.builder_.endElement();
      if (self.builder_.depth() > 0) return;
      xmlSAX2EndElementNs(ctx, localName, prefix, uri);
      self.documentElement_ = nullptr;
    });
  }
  static void onCharacters(void* ctx, const xmlChar* ch, int len) {
    if (nested(ctx)) return xmlSAX2Characters(ctx, ch, len);
    guarded(ctx, [&](Parse& self) { self.builder_.characters(ch, len); });
  }
  static void onCData(void* ctx, const xmlChar* ch, int len) {
    if (nested(ctx)) return xmlSAX2CDataBlock(ctx, ch, len);
    guarded(ctx, [&](Parse& self) { self.builder_.cdata(ch, len); });
  }
  static void onComment(void* ctx, const xmlChar* text) {
    if (nested(ctx)) return xmlSAX2Comment(ctx, text);
    guarded(ctx, [&](Parse& self) { self.builder_.comment(text); });
  }
  static void onProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    if (nested(ctx)) return xmlSAX2ProcessingInstruction(ctx, target, data);
    guarded(ctx, [&](Parse& self) { self.builder_.processingInstruction(target, data); });
  }
  static void onReference(void* ctx, const xmlChar* name) {
    if (nested(ctx)) return xmlSAX2Reference(ctx, name);
    guarded(ctx, [&](Parse& self) { self.builder_.reference(name); });
  }
  static void onEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                           xmlChar* content) {
    if (!nested(ctx) && type == XML_INTERNAL_GENERAL_ENTITY && name && content) {
      guarded(ctx, [&](Parse& self) {
        self.entities_.declare(reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(content));
      });
    }
    xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
  }
  static int readChunk(void* context, char* buffer, int length) {
    Parse& self = *static_cast<Parse*>(context);
    const std::size_t n = std::min(self.bytes_.size() - self.read_, static_cast<std::size_t>(std::max(length, 0)));
    if (n > 0) std::memcpy(buffer, self.bytes_.data() + self.read_, n);
    self.read_ += n;
    return static_cast<int>(n);
  }
  // Nothing outside the text is ever read.
  static xmlParserInputPtr onResolveEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }
  // libxml2 2.12 made the error constant; the handler takes either form.
  template <typename Error>
  static void onStructuredError(void* userData, Error* error);
  // A decoder that meets a byte it cannot convert reports it on the generic channel, without
  // a context, in older libxml2 releases.
  static void onGenericError(void* parse, const char*, ...) { static_cast<Parse*>(parse)->undecodable_ = true; }

  xmlSAXHandler handler() const;
  void refuse(std::string reason, int line);
  [[noreturn]] void fail();

  std::string_view bytes_;
  const ParserEncoding& encoding_;
  bool liftLimits_;
  std::size_t read_ = 0;
  std::shared_ptr<XmlContent> content_ = std::make_shared<XmlContent>();
  ChildPlaces places_;
  XmlContentBuilder builder_;
  EntityTable entities_;
  xmlParserCtxtPtr ctxt_ = nullptr;
  xmlNodePtr documentElement_ = nullptr;  // the parser's current node while the document element is open
  std::exception_ptr pending_;
  bool fatal_ = false;
  bool undecodable_ = false;  // a decoder met a byte it cannot convert
  bool entitiesRefused_ = false;
  int code_ = 0;
  std::string reason_;
  int line_ = 0;
  int column_ = 0;
  int openedOnLine_ = 0;  // for an element left open: its name and the line of its start tag
  std::string openedName_;
};

xmlSAXHandler Parse::handler() const {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;  // makes the parser report errors through serror
  // The document type is kept by libxml2 itself, so entities and well-formedness checks
  // work as in its tree parser; an external subset is never loaded.
  sax.internalSubset = xmlSAX2InternalSubset;
  sax.isStandalone = xmlSAX2IsStandalone;
  sax.hasInternalSubset = xmlSAX2HasInternalSubset;
  sax.hasExternalSubset = xmlSAX2HasExternalSubset;
  sax.resolveEntity = onResolveEntity;
  sax.getEntity = xmlSAX2GetEntity;
  sax.getParameterEntity = xmlSAX2GetParameterEntity;
  sax.entityDecl = onEntityDecl;
  sax.notationDecl = xmlSAX2NotationDecl;
  sax.attributeDecl = xmlSAX2AttributeDecl;
  sax.elementDecl = xmlSAX2ElementDecl;
  sax.unparsedEntityDecl = xmlSAX2UnparsedEntityDecl;
  sax.startDocument = xmlSAX2StartDocument;
  sax.endDocument = xmlSAX2EndDocument;
  // Names are kept as written, prefix included; attributes are never read.
  sax.startElementNs = onStartElement;
  sax.endElementNs = onEndElement;
  sax.reference = onReference;
  sax.characters = onCharacters;
  sax.ignorableWhitespace = onCharacters;
  sax.processingInstruction = onProcessingInstruction;
  sax.comment = onComment;
  sax.cdataBlock = onCData;
  sax.serror = onStructuredError;
  return sax;
}

template <typename Error>
void Parse::onStructuredError(void* userData, Error* error) {
  if (userData == nullptr || error == nullptr) return;
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  Parse& self = of(ctxt);
  if (error->domain == XML_FROM_I18N) self.undecodable_ = true;
  if (error->level < XML_ERR_ERROR) return;
  // Faults inside an entity's text are reported again where the entity is used.
  if (ctxt != self.ctxt_ || self.fatal_) return;
  // The first fatal error is the reason; a lesser error only stands in for it when the
  // parser marks the text not well-formed without a fatal one.
  const bool fatal = error->level == XML_ERR_FATAL;
  if (!fatal && !self.reason_.empty()) return;
  self.fatal_ = fatal;
  self.code_ = error->code;
  // Older releases call any expansion they find too large a loop; newer ones speak of
  // amplification.
  self.entitiesRefused_ =
      error->code == XML_ERR_ENTITY_LOOP || (error->message && std::strstr(error->message, "amplification") != nullptr);
  self.line_ = error->line;
  self.column_ = error->int2;  // the column, where the parser knows it
  if (error->code == XML_ERR_TAG_NOT_FINISHED) {
    self.openedOnLine_ = error->int1;
    self.openedName_ = error->str1 ? error->str1 : "";
  }
  self.reason_ =
      readableReason(error->message, self.builder_.depth() >= kMaxOpenElements, error->code, error->str1, error->int1);
}

void Parse::refuse(std::string reason, int line) {
  fatal_ = true;
  reason_ = std::move(reason);
  line_ = line;
  column_ = 0;
  xmlStopParser(ctxt_);
}

// libxml2 takes a NUL character for the end of the text and drops a character cut short
// at the end; either way it leaves text unread that makes the document not well-formed.
void checkWholeTextRead(std::string_view bytes, const ParserEncoding& encoding);

void Parse::fail() {
  int line = line_;
  int column = column_;
  std::string reason = reason_;
  const auto use = [&](std::string ours, int at) {  // a reason of the program's own names no column
    reason = std::move(ours);
    line = at;
    column = 0;
  };
  const int lastLine = lastLineOf(bytes_, encoding_);
  const bool encodingFault = undecodable_ || code_ == XML_ERR_INVALID_CHAR || code_ == XML_ERR_INVALID_ENCODING;
  const bool endedEarly =
      code_ == XML_ERR_COMMENT_NOT_FINISHED || code_ == XML_ERR_CDATA_NOT_FINISHED || code_ == XML_ERR_TAG_NOT_FINISHED;
  // The parser's releases word these faults differently, or place them where the user cannot
  // see why; the program reads the text itself and says what it finds.
  const auto byte = firstUndecodableByte(bytes_, encoding_);
  if (const auto nul = firstNulLine(bytes_, encoding_); nul && *nul <= line_) {
    use(nulReason(), *nul);  // the parser may take it for the end of the text
  } else if (bytes_.size() % encoding_.unitSize != 0 && line_ >= lastLine) {
    use(endsInsideACharacterReason(), lastLine);
  } else if (byte && (undecodable_ || code_ == XML_ERR_INVALID_ENCODING ||
                      (byte->line <= line_ && (encodingFault || endedEarly || !encoding_.decoder.empty())))) {
    // A decoder stops at a byte it cannot convert; the parser then reports the end of the
    // text it was given, or names the byte without saying what it is.
    use(undecodableByteReason(byte->value, encoding_), byte->line);
  } else if (const auto verdict = entitiesRefused_ ? entities_.measure() : EntityTable::Verdict::Modest;
             verdict != EntityTable::Verdict::Modest) {
    use(verdict == EntityTable::Verdict::Loop ? entityLoopReason() : entitiesTooLargeReason(), line_);
  } else if (endedEarly) {
    const char* opener = code_ == XML_ERR_COMMENT_NOT_FINISHED ? "<!--"
                         : code_ == XML_ERR_CDATA_NOT_FINISHED ? "<![CDATA["
                                                               : nullptr;
    if (const auto opened = unclosedAtEnd(bytes_, encoding_, opener, openedName_, openedOnLine_))
      use(opened->reason, opened->line);
  }
  throw XmlParseError(reason, line, rawtext::lineText(bytes_, encoding_, line), column);
}

void checkWholeTextRead(std::string_view bytes, const ParserEncoding& encoding) {
  const auto fail = [&](std::string reason, int line) {
    throw XmlParseError(reason, line, rawtext::lineText(bytes, encoding, line));
  };
  if (bytes.size() % encoding.unitSize != 0) fail(endsInsideACharacterReason(), lastLineOf(bytes, encoding));
  if (const auto nul = firstNulLine(bytes, encoding)) fail(nulReason(), *nul);
}

std::shared_ptr<const XmlContent> Parse::run() {
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });

  if (bytes_.size() > static_cast<std::size_t>(INT_MAX))
    throw XmlParseError("The text is too large to parse", 1, std::string());

  const xmlSAXHandler sax = handler();
  const int options = XML_PARSE_NONET | (liftLimits_ ? XML_PARSE_HUGE : 0);
  // A parse that lifts the limits has a context of its own: they stay lifted in a context.
  Context context = liftLimits_ ? Context() : reusedContext.take(bytes_.size());
  const bool reused = context.holder != nullptr;
  if (!reused) {
    // The parser reads the caller's bytes in chunks, as from a file: no copy of a whole
    // large text. (A static memory buffer stops decoding UTF-16 after the first line.)
    context.holder.reset(xmlCreateIOParserCtxt(const_cast<xmlSAXHandler*>(&sax), nullptr, readChunk, nullptr, this,
                                               XML_CHAR_ENCODING_NONE));
    if (!context.holder) throw std::bad_alloc();
    context.read = bytes_.size();
    context.names = std::make_unique<NameCache>();
  }
  ctxt_ = context.holder.get();
  ctxt_->_private = this;
  places_.readBy(ctxt_);
  builder_.useNames(*context.names);
  useOwnDecoders(ctxt_);
  builder_.reserveFor(bytes_.size());
  {
    // The generic channel is this thread's: set for the parse, then back to libxml2's own.
    xmlSetGenericErrorFunc(this, onGenericError);
    if (reused) {
      // Resets the context, then reads the bytes as the new context below does. The document
      // it hands back holds only the declarations.
      xmlFreeDoc(xmlCtxtReadIO(ctxt_, readChunk, nullptr, this, nullptr, nullptr, options));
    } else {
      xmlCtxtUseOptions(ctxt_, options);
#if LIBXML_VERSION >= 21100
      // Since 2.11 the guard against entity amplification is a limit of its own, not lifted by
      // XML_PARSE_HUGE. The entities were measured before a parse lifts it.
      if (liftLimits_) xmlCtxtSetMaxAmplification(ctxt_, std::numeric_limits<unsigned>::max());
#endif
      xmlParseDocument(ctxt_);
    }
    xmlSetGenericErrorFunc(nullptr, nullptr);
  }
  if (pending_) std::rethrow_exception(pending_);
  // A lesser error (a namespace fault, say) leaves the text well-formed.
  if (fatal_ || ctxt_->wellFormed == 0) {
    if (reason_.empty()) {
      reason_ = "The text is not well-formed XML";
      line_ = xmlSAX2GetLineNumber(ctxt_);
      column_ = 0;
    }
    fail();
  }
  checkWholeTextRead(bytes_, encoding_);
  if (!liftLimits_) {
    if (ctxt_->myDoc) xmlFreeDoc(ctxt_->myDoc);
    ctxt_->myDoc = nullptr;
    reusedContext.keep(std::move(context));
  }
  ctxt_ = nullptr;
  return content_;
}

// A byte order mark and an encoding declaration that name different encodings make the
// text not well-formed; libxml2 alone would follow one of them silently.
void checkByteOrderMark(std::string_view bytes) {
  const auto mark = rawtext::byteOrderMarkOf(bytes);
  if (!mark) return;
  const bool utf8 = mark->encoding == Encoding::Utf8;
  const std::string declared = rawtext::declaredEncoding(bytes);
  const auto named = rawtext::encodingOfName(declared);
  if (!named || (utf8 ? *named == Encoding::Utf8 : rawtext::isUtf16(*named))) return;
  const char* markName = utf8 ? "UTF-8" : "UTF-16";
  const ParserEncoding decoder = rawtext::parserEncodingOf(bytes.substr(0, 3));
  throw XmlParseError(
      "Encoding declaration \"" + declared + "\" contradicts the byte order mark, which says " + markName, 1,
      rawtext::lineText(bytes, decoder, 1));
}

}  // namespace

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

void XmlDocument::loadFromBytes(std::string_view bytes) {
  content_.reset();  // a failed load leaves the document empty
  childStarts_.clear();
  checkByteOrderMark(bytes);
  const ParserEncoding encoding = rawtext::parserEncodingOf(bytes);
  Parse first(bytes, encoding, false);
  try {
    content_ = first.run();
    childStarts_ = first.takeChildStarts();
  } catch (const XmlParseError&) {
    // libxml2's guard against entity expansion counts references, and refuses some small
    // nested sets (ten entities of ten references of ten) that expand to little. When the
    // declared entities, measured exactly, expand to little and hold no loop, the text is
    // parsed again without the guard.
    if (!first.refusedEntities() || first.entities().measure() != EntityTable::Verdict::Modest) throw;
    Parse again(bytes, encoding, true);
    content_ = again.run();
    childStarts_ = again.takeChildStarts();
  }
}

}  // namespace tarq
