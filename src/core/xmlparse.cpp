#include "core/xmlparse.h"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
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

#include "core/contentbuilder.h"
#include "core/entityexpansion.h"
#include "core/parsercontext.h"
#include "core/reasons.h"
#include "core/streamedtext.h"
#include "core/windows1252decoder.h"
#include "core/xmlparseerror.h"
#include "rawtext/declaration.h"
#include "rawtext/encoding.h"
#include "rawtext/linetext.h"

namespace tarq {

namespace {

using rawtext::Encoding;
using rawtext::ParserEncoding;

// The parser allows this many elements open at once (the document element included); a
// parse that lifts its other limits keeps this one.
constexpr int kMaxOpenElements = 257;

// How the parser reads a text read in pieces: UTF-8, its own decoder.
const ParserEncoding kUtf8{};

// One parse: the parser context, its event handlers and the first error it reported. Event
// handlers never let an exception reach libxml2's C frames: the first one is kept, the
// parser stopped, and the exception thrown again once libxml2 has returned.
class Parse {
 public:
  // `owner` keeps the context from one parse to the next; none for a context of the parse's own.
  // `padded`: see padding_.
  Parse(std::string_view bytes, const ParserEncoding& encoding, bool liftLimits, ParserContext* owner,
        bool padded = false)
      : bytes_(bytes),
        padding_(padded && encoding.decoder.empty() && encoding.unitSize == 1 ? kPadding : 0),
        encoding_(encoding),
        liftLimits_(liftLimits),
        owner_(owner),
        places_(bytes, encoding.decoder.empty() && encoding.unitSize == 1),
        builder_(*content_, places_) {}
  // A text read in pieces: each child goes to `sink` once complete. A context of the parse's own.
  Parse(StreamedText& text, ChildSink& sink)
      : encoding_(kUtf8),
        liftLimits_(false),
        owner_(nullptr),
        stream_(&text),
        places_(text.window()),
        builder_(*content_, places_) {
    builder_.handOnTo(sink);
    if (!sink.takesChildren()) places_.checkOnly();
  }

  // The content and where its children start, or throws XmlParseError. Afterwards
  // refusedEntities() tells whether the parser refused the text's entities as too large or a
  // loop.
  ParsedXml run();
  bool refusedEntities() const { return entitiesRefused_; }
  const EntityTable& entities() const { return entities_; }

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
    if (nested(ctx)) {
#if LIBXML_VERSION < 21100
      // An entity's elements open below a context of their own, or below the reference.
      if (of(ctx).limitsKeptByHand_ && static_cast<xmlParserCtxtPtr>(ctx)->nameNr >= kMaxOpenElements)
        return guarded(ctx, [&](Parse& self) { self.refuse(tooDeepReason(), xmlSAX2GetLineNumber(self.ctxt_), ctx); });
#endif
      return xmlSAX2StartElementNs(ctx, localName, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                                   attributes);
    }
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
    if (of(ctx).tooLong(ctx, static_cast<std::size_t>(std::max(len, 0)), "CData section too big found",
                        XML_ERR_CDATA_NOT_FINISHED))
      return;
    if (nested(ctx)) return xmlSAX2CDataBlock(ctx, ch, len);
    guarded(ctx, [&](Parse& self) { self.builder_.cdata(ch, len); });
  }
  static void onComment(void* ctx, const xmlChar* text) {
    if (text && of(ctx).tooLong(ctx, std::strlen(reinterpret_cast<const char*>(text)), "Comment too big found",
                                XML_ERR_COMMENT_NOT_FINISHED))
      return;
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
    if (self.stream_) return self.stream_->read(buffer, length);
    const std::size_t most = static_cast<std::size_t>(std::max(length, 0));
    const std::size_t n = std::min(self.bytes_.size() - self.read_, most);
    if (n > 0) std::memcpy(buffer, self.bytes_.data() + self.read_, n);
    self.read_ += n;
    // Past the text, the padding (see padded_).
    const std::size_t pad = std::min(most - n, self.padding_);
    std::memset(buffer + n, ' ', pad);
    self.padding_ -= pad;
    return static_cast<int>(n + pad);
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
  // Stops the parse (and the entity's context `inner`, where one is parsing) for a reason of
  // the program's own.
  void refuse(std::string reason, int line, void* inner = nullptr);
  // Where the parser's own limits are lifted (libxml2 before 2.11 lifts them all together with
  // its guard against entity amplification), a comment or CDATA section longer than the
  // parser takes is refused here, with the words the parser's own refusal gets.
  bool tooLong(void* ctx, std::size_t length, const char* parserWords, int code) {
    if (!limitsKeptByHand_ || length <= XML_MAX_TEXT_LENGTH || fatal_) return false;
    refuse(readableReason(parserWords, false, code), xmlSAX2GetLineNumber(ctxt_), ctx);
    return true;
  }
  [[noreturn]] void fail();

  std::string_view bytes_;
  // White space read after the text, which XML allows after the document element: libxml2
  // before 2.12 asks its input for more at every step within its last 250 bytes, which is a
  // tenth of a small record's parse. Only a parse that succeeds is taken from a padded read
  // (see parseXml), so no failure's words or place depend on it.
  static constexpr std::size_t kPadding = 256;
  std::size_t padding_ = 0;
  const ParserEncoding& encoding_;
  bool liftLimits_;
  bool limitsKeptByHand_ = false;  // see tooLong
  ParserContext* owner_;
  StreamedText* stream_ = nullptr;  // the text read in pieces, if it is one
  bool reused_ = false;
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

void Parse::refuse(std::string reason, int line, void* inner) {
  fatal_ = true;
  reason_ = std::move(reason);
  line_ = line;
  column_ = 0;
  if (inner && inner != ctxt_) xmlStopParser(static_cast<xmlParserCtxtPtr>(inner));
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

ParsedXml Parse::run() {
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });

  if (bytes_.size() > static_cast<std::size_t>(INT_MAX))
    throw XmlParseError("The text is too large to parse", 1, std::string());

  const xmlSAXHandler sax = handler();
  // The few nodes libxml2 builds (the document, its entities, the document element) keep
  // their own names rather than a reference to the context's dictionary: in libxml2 before
  // 2.12 each reference and its release take one lock for the whole process, which workers
  // parsing side by side would wait on for every record.
  constexpr int kOwnNames = XML_PARSE_NODICT;
#if LIBXML_VERSION >= 21100
  // The guard against entity amplification is a limit of its own: only it is lifted.
  const int options = XML_PARSE_NONET | kOwnNames;
#else
  // Only XML_PARSE_HUGE lifts the guard, and it lifts every other limit with it: the
  // dictionary's is set again, the nesting and the length of comments and CDATA sections are
  // kept by the handlers.
  const int options = XML_PARSE_NONET | kOwnNames | (liftLimits_ ? XML_PARSE_HUGE : 0);
  limitsKeptByHand_ = liftLimits_;
#endif
  // A parse that lifts the limits has a context of its own: they stay lifted in a context.
  KeptContext context = owner_ && !liftLimits_ ? owner_->take(bytes_.size()) : KeptContext();
  reused_ = context.parser != nullptr;
  if (!reused_) {
    // The parser reads the caller's bytes in chunks, as from a file: no copy of a whole
    // large text. (A static memory buffer stops decoding UTF-16 after the first line.)
    context.parser.reset(xmlCreateIOParserCtxt(const_cast<xmlSAXHandler*>(&sax), nullptr, readChunk, nullptr, this,
                                               XML_CHAR_ENCODING_NONE));
    if (!context.parser) throw std::bad_alloc();
    context.read = bytes_.size();
    context.names = std::make_unique<NameCache>();
    if (owner_) owner_->started();
  }
  ctxt_ = context.parser.get();
  ctxt_->_private = this;
  places_.readBy(ctxt_);
  builder_.useNames(*context.names);
  useOwnDecoders(ctxt_);
  builder_.reserveFor(bytes_.size());
  {
    // The generic channel is this thread's: set for the parse, then back to libxml2's own.
    xmlSetGenericErrorFunc(this, onGenericError);
    if (reused_) {
      // Resets the context, then reads the bytes as the new context below does. The document
      // it hands back holds only the declarations.
      xmlFreeDoc(xmlCtxtReadIO(ctxt_, readChunk, nullptr, this, nullptr, nullptr, options));
    } else {
      xmlCtxtUseOptions(ctxt_, options);
#if LIBXML_VERSION < 21100
      if (limitsKeptByHand_) xmlDictSetLimit(ctxt_->dict, XML_MAX_DICTIONARY_LIMIT);
#endif
#if LIBXML_VERSION >= 21100
      // Since 2.11 the guard against entity amplification is a limit of its own, not lifted by
      // XML_PARSE_HUGE. The entities were measured before a parse lifts it.
      if (liftLimits_) xmlCtxtSetMaxAmplification(ctxt_, std::numeric_limits<unsigned>::max());
#endif
      xmlParseDocument(ctxt_);
    }
    xmlSetGenericErrorFunc(nullptr, nullptr);
  }
  if (stream_) stream_->rethrowFault();  // the parser saw only the end of its input
  if (pending_) std::rethrow_exception(pending_);
  // A lesser error (a namespace fault, say) leaves the text well-formed.
  if (fatal_ || ctxt_->wellFormed == 0) {
    if (reason_.empty()) {
      reason_ = "The text is not well-formed XML";
      line_ = xmlSAX2GetLineNumber(ctxt_);
      column_ = 0;
    }
    // The text read in pieces is not at hand: its road reads it whole for the reason's words.
    if (stream_) throw XmlParseError(reason_, line_, std::string(), column_);
    fail();
  }
  if (stream_) {
    places_.confirm();  // the text read in pieces looked for a NUL itself
  } else {
    checkWholeTextRead(bytes_, encoding_);
  }
  if (owner_ && !liftLimits_) {
    if (ctxt_->myDoc) xmlFreeDoc(ctxt_->myDoc);
    ctxt_->myDoc = nullptr;
    owner_->keep(std::move(context));
  }
  ctxt_ = nullptr;
  return {std::move(content_), places_.take()};
}

// A byte order mark and an encoding declaration that name different encodings make the
// text not well-formed; libxml2 alone would follow one of them silently.
void checkByteOrderMark(std::string_view bytes, const rawtext::TextStart& start) {
  const auto& mark = start.mark;
  if (!mark) return;
  const bool utf8 = mark->encoding == Encoding::Utf8;
  const std::string& declared = start.declared;
  const auto named = rawtext::encodingOfName(declared);
  if (!named || (utf8 ? *named == Encoding::Utf8 : rawtext::isUtf16(*named))) return;
  const char* markName = utf8 ? "UTF-8" : "UTF-16";
  const ParserEncoding decoder = rawtext::parserEncodingOf(bytes.substr(0, mark->size));
  throw XmlParseError(
      "Encoding declaration \"" + declared + "\" contradicts the byte order mark, which says " + markName, 1,
      rawtext::lineText(bytes, decoder, 1));
}

}  // namespace

void streamXml(StreamedText& text, ChildSink& sink) {
  Parse parse(text, sink);
  parse.run();
}

ParsedXml parseXml(std::string_view bytes, const rawtext::TextStart& start, ParserContext* owner) {
  checkByteOrderMark(bytes, start);
  if (owner) {
    Parse kept(bytes, start.parser, false, owner, true);
    try {
      return kept.run();
    } catch (const XmlParseError&) {
      // A text that fails is read again as it is, in a context of its own: neither the padding
      // nor a context that read other texts before is ever why a text fails, or where.
      return parseXml(bytes, start, nullptr);
    }
  }
  Parse first(bytes, start.parser, false, nullptr);
  try {
    return first.run();
  } catch (const XmlParseError&) {
    // libxml2's guard against entity expansion counts references, and refuses some small
    // nested sets (ten entities of ten references of ten) that expand to little. When the
    // declared entities, measured exactly, expand to little and hold no loop, the text is
    // parsed again without the guard.
    if (!first.refusedEntities() || first.entities().measure() != EntityTable::Verdict::Modest) throw;
    Parse again(bytes, start.parser, true, nullptr);
    return again.run();
  }
}

}  // namespace tarq
