#include "core/xmldocument.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "core/xmltextline.h"

namespace tarq {

XmlParseError::XmlParseError(std::string reason, int line, std::string lineText)
    : std::runtime_error(reason), reason_(std::move(reason)), line_(line), lineText_(std::move(lineText)) {}

std::optional<std::string_view> XmlContent::value(std::size_t i) const {
  const Child& c = children_[i];
  if (c.kind == NodeKind::Element) {
    if (c.content == ElementContent::Other) throw XmlValueError("Element does not contain a single text node");
    if (c.content == ElementContent::Nothing) return std::nullopt;
  } else if (c.kind == NodeKind::EntityReference) {
    return std::nullopt;
  }
  if (c.textLength == 0) return std::nullopt;
  return std::string_view(text_).substr(c.textOffset, c.textLength);
}

// Builds an XmlContent in one pass over the parser's events: only the document element
// and its children are kept; deeper content only decides what an element's value is.
class XmlContentBuilder {
 public:
  explicit XmlContentBuilder(XmlContent& out) : out_(out) {}

  void startElement(const xmlChar* prefix, const xmlChar* localName) {
    if (depth_ == 0) {
      out_.rootName_ = qualifiedName(prefix, localName);
    } else if (depth_ == 1) {
      flushText();
      Child& child = addChild(NodeKind::Element, intern(prefix, localName));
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
    --depth_;
  }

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

  // The tag as written: prefix, colon and local name.
  static std::string qualifiedName(const xmlChar* prefix, const xmlChar* localName) {
    std::string name;
    if (prefix) name.append(reinterpret_cast<const char*>(prefix)).push_back(':');
    return name.append(reinterpret_cast<const char*>(localName));
  }

  struct PointerPairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& p) const {
      return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
  };

  std::uint32_t intern(const xmlChar* prefix, const xmlChar* localName) {
    // Parser names come from its dictionary, so one pair of pointers is one name.
    const std::pair<const void*, const void*> key(prefix, localName);
    if (auto it = byPointer_.find(key); it != byPointer_.end()) return it->second;
    return byPointer_[key] = intern(qualifiedName(prefix, localName));
  }

  std::uint32_t intern(std::string_view name) {
    auto [it, added] = byText_.try_emplace(std::string(name), static_cast<std::uint32_t>(out_.names_.size()));
    if (added) out_.names_.emplace_back(name);
    return it->second;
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
      Child& child = addChild(NodeKind::Text, intern(std::string_view("#text")));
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
      const std::uint32_t id = intern(name);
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
  int depth_ = 0;
  std::size_t contentNodes_ = 0;
  bool inText_ = false;
  bool blankSoFar_ = true;
  std::size_t textStart_ = 0;
  std::unordered_map<std::pair<const void*, const void*>, std::uint32_t, PointerPairHash> byPointer_;
  std::unordered_map<std::string, std::uint32_t> byText_;
};

namespace {

// libxml2 reports a few faults that have no parser context (a byte the decoder cannot
// convert) on its generic channel, which prints to stderr. The parse reports the fault
// through its context too, so that channel is muted, for this thread, while it runs.
class GenericErrorsMuted {
 public:
  GenericErrorsMuted() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, ignore);
  }
  ~GenericErrorsMuted() { xmlSetGenericErrorFunc(context_, handler_); }
  GenericErrorsMuted(const GenericErrorsMuted&) = delete;
  GenericErrorsMuted& operator=(const GenericErrorsMuted&) = delete;

 private:
  static void ignore(void*, const char*, ...) {}
  xmlGenericErrorFunc handler_;
  void* context_;
};

// The parser's message without its closing line break; a break inside it becomes CR LF,
// as in every message the program shows.
std::string reasonText(const char* message) {
  std::string text;
  for (const char* c = message ? message : "Unknown parse error"; *c; ++c) {
    if (*c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
    text += *c;
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

// libxml2 takes a NUL character for the end of the text and drops a character cut short
// at the end; either way it leaves text unread that makes the document not well-formed.
void checkWholeTextRead(std::string_view bytes, const std::string& encoder) {
  auto has = [&](const char* part) { return encoder.find(part) != std::string::npos; };
  const std::size_t unit = has("32") || has("UCS-4") || has("UCS4")   ? 4
                           : has("16") || has("UCS-2") || has("UCS2") ? 2
                                                                      : 1;
  const bool bigEndian = has("BE");
  auto valueAt = [&](std::size_t i) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < unit; ++k)
      value = value << 8 | static_cast<unsigned char>(bytes[bigEndian ? i + k : i + unit - 1 - k]);
    return value;
  };
  auto fail = [&](const char* reason, std::size_t end) {
    int line = 1;
    for (std::size_t i = 0; i + unit <= end; i += unit) line += valueAt(i) == '\n';
    throw XmlParseError(reason, line, sourceLine(bytes, encoder, line));
  };
  if (bytes.size() % unit != 0) fail("The text ends inside a character", bytes.size());
  if (unit == 1) {
    if (const void* nul = std::memchr(bytes.data(), 0, bytes.size()))
      fail("Char 0x0 out of allowed range", static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); i += unit) {
    if (valueAt(i) == 0) fail("Char 0x0 out of allowed range", i);
  }
}

// One parse: the parser context, its event handlers and the first error it reported.
class Parse {
 public:
  explicit Parse(std::string_view bytes) : bytes_(bytes), builder_(*content_) {}

  std::shared_ptr<const XmlContent> run();

 private:
  static Parse& of(void* ctx) { return *static_cast<Parse*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }
  // Entity replacement text is parsed once in a context of its own; it is handed to
  // libxml2's own tree builder so every later reference reuses that result.
  static bool nested(void* ctx) { return static_cast<xmlParserCtxtPtr>(ctx) != of(ctx).ctxt_; }

  static void onStartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                             const xmlChar** attributes) {
    if (nested(ctx))
      return xmlSAX2StartElementNs(ctx, localName, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                                   attributes);
    of(ctx).builder_.startElement(prefix, localName);
  }
  static void onEndElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    if (nested(ctx)) return xmlSAX2EndElementNs(ctx, localName, prefix, uri);
    of(ctx).builder_.endElement();
  }
  static void onCharacters(void* ctx, const xmlChar* ch, int len) {
    if (nested(ctx)) return xmlSAX2Characters(ctx, ch, len);
    of(ctx).builder_.characters(ch, len);
  }
  static void onCData(void* ctx, const xmlChar* ch, int len) {
    if (nested(ctx)) return xmlSAX2CDataBlock(ctx, ch, len);
    of(ctx).builder_.cdata(ch, len);
  }
  static void onComment(void* ctx, const xmlChar* text) {
    if (nested(ctx)) return xmlSAX2Comment(ctx, text);
    of(ctx).builder_.comment(text);
  }
  static void onProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    if (nested(ctx)) return xmlSAX2ProcessingInstruction(ctx, target, data);
    of(ctx).builder_.processingInstruction(target, data);
  }
  static void onReference(void* ctx, const xmlChar* name) {
    if (nested(ctx)) return xmlSAX2Reference(ctx, name);
    of(ctx).builder_.reference(name);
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
  static void onStructuredError(void* userData, xmlErrorPtr error);

  xmlSAXHandler handler() const;

  std::string_view bytes_;
  std::size_t read_ = 0;
  std::shared_ptr<XmlContent> content_ = std::make_shared<XmlContent>();
  XmlContentBuilder builder_;
  xmlParserCtxtPtr ctxt_ = nullptr;
  bool fatal_ = false;
  std::string reason_;
  int line_ = 0;
  std::string encoding_;  // the decoder the parser used when it failed; empty for UTF-8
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
  sax.entityDecl = xmlSAX2EntityDecl;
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

void Parse::onStructuredError(void* userData, xmlErrorPtr error) {
  if (userData == nullptr || error == nullptr || error->level < XML_ERR_ERROR) return;
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  Parse& self = of(ctxt);
  // Faults inside an entity's text are reported again where the entity is used.
  if (ctxt != self.ctxt_ || self.fatal_) return;
  // The first fatal error is the reason; a lesser error only stands in for it when the
  // parser marks the text not well-formed without a fatal one.
  const bool fatal = error->level == XML_ERR_FATAL;
  if (!fatal && !self.reason_.empty()) return;
  self.fatal_ = fatal;
  self.reason_ = reasonText(error->message);
  self.line_ = error->line;
  if (ctxt->inputNr > 0 && ctxt->inputTab[0]->buf && ctxt->inputTab[0]->buf->encoder)
    self.encoding_ = ctxt->inputTab[0]->buf->encoder->name;
}

std::shared_ptr<const XmlContent> Parse::run() {
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });
  const GenericErrorsMuted muted;

  if (bytes_.size() > static_cast<std::size_t>(INT_MAX))
    throw XmlParseError("The text is too large to parse", 1, std::string());

  xmlSAXHandler sax = handler();
  ctxt_ = xmlNewParserCtxt();
  if (ctxt_ == nullptr) throw std::bad_alloc();
  std::memcpy(ctxt_->sax, &sax, sizeof sax);
  ctxt_->_private = this;
  xmlCtxtUseOptions(ctxt_, XML_PARSE_NONET);

  // The parser reads the caller's bytes in chunks, as from a file: no copy of a whole
  // large text. (A static memory buffer stops decoding UTF-16 after the first line.)
  xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateIO(readChunk, nullptr, this, XML_CHAR_ENCODING_NONE);
  xmlParserInputPtr input = buffer ? xmlNewIOInputStream(ctxt_, buffer, XML_CHAR_ENCODING_NONE) : nullptr;
  if (input == nullptr) {
    if (buffer) xmlFreeParserInputBuffer(buffer);
    xmlFreeParserCtxt(ctxt_);
    throw std::bad_alloc();
  }
  inputPush(ctxt_, input);

  xmlParseDocument(ctxt_);
  const bool wellFormed = ctxt_->wellFormed != 0;
  std::string encoder = encoding_;
  if (wellFormed && ctxt_->inputNr > 0 && ctxt_->inputTab[0]->buf && ctxt_->inputTab[0]->buf->encoder)
    encoder = ctxt_->inputTab[0]->buf->encoder->name;
  if (!wellFormed && reason_.empty()) {
    reason_ = "The text is not well-formed XML";
    line_ = ctxt_->input ? ctxt_->input->line : 1;
  }
  if (ctxt_->myDoc) xmlFreeDoc(ctxt_->myDoc);
  ctxt_->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt_);
  ctxt_ = nullptr;

  if (!wellFormed) throw XmlParseError(reason_, line_, sourceLine(bytes_, encoding_, line_));
  checkWholeTextRead(bytes_, encoder);
  return content_;
}

}  // namespace

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A byte order mark and an encoding declaration that name different encodings make the
// text not well-formed; libxml2 alone would follow one of them silently.
void checkByteOrderMark(std::string_view bytes) {
  const bool utf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const bool utf16le = bytes.substr(0, 2) == "\xFF\xFE";
  const bool utf16be = bytes.substr(0, 2) == "\xFE\xFF";
  if (!utf8 && !utf16le && !utf16be) return;
  const std::string declared = declaredEncoding(bytes);
  if (declared.empty()) return;
  const char* mark = utf8 ? "UTF-8" : "UTF-16";
  const bool agrees =
      utf8 ? equalsIgnoringCase(declared, "UTF-8") || equalsIgnoringCase(declared, "UTF8")
           : equalsIgnoringCase(declared.substr(0, 6), "UTF-16") || equalsIgnoringCase(declared, "UTF16");
  if (agrees) return;
  const std::string decoder = utf8 ? "" : utf16le ? "UTF-16LE" : "UTF-16BE";
  throw XmlParseError("Encoding declaration \"" + declared + "\" contradicts the byte order mark, which says " + mark,
                      1, sourceLine(bytes, decoder, 1));
}

}  // namespace

void XmlDocument::loadFromBytes(std::string_view bytes) {
  content_.reset();  // a failed load leaves the document empty
  checkByteOrderMark(bytes);
  content_ = Parse(bytes).run();
}

}  // namespace tarq
