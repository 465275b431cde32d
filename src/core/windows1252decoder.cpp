#include "core/windows1252decoder.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlstring.h>
#include <libxml/xmlversion.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "rawtext/encoding.h"
#include "rawtext/unicode.h"

namespace tarq {
namespace {

// libxml2 calls this from C: it must not throw, and nothing it calls does.
int windows1252ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) noexcept {
  const unsigned char* p = in;
  const unsigned char* const end = in + *inlen;
  unsigned char* o = out;
  unsigned char* const outEnd = out + *outlen;
  int result = 0;
  for (; p != end; ++p) {
    if (rawtext::isUndefinedInWindows1252(*p)) {
      result = -2;  // a byte the code page leaves undefined, as the system's converter refuses it
      break;
    }
    const char32_t cp = rawtext::windows1252CodePoint(*p);
    if (outEnd - o < rawtext::utf8Length(cp)) break;  // the rest in the next call
    o = reinterpret_cast<unsigned char*>(rawtext::putUtf8(cp, reinterpret_cast<char*>(o)));
  }
  *outlen = static_cast<int>(o - out);
  *inlen = static_cast<int>(p - in);
  return result < 0 ? result : *outlen;
}

}  // namespace

#if LIBXML_VERSION >= 21400

// Since 2.14 a parser context takes its own converters; the global registry is deprecated.
namespace {

// The converter form: an input error, or a lack of room told apart from the end of the
// input (which, at the end of the text, libxml2 would take for a character cut short).
xmlCharEncError windows1252Convert(void*, unsigned char* out, int* outlen, const unsigned char* in, int* inlen,
                                   int) noexcept {
  const int given = *inlen;
  const int written = windows1252ToUtf8(out, outlen, in, inlen);
  if (written < 0) return XML_ENC_ERR_INPUT;
  return *inlen < given ? XML_ENC_ERR_SPACE : static_cast<xmlCharEncError>(written);
}

xmlParserErrors openConverter(void*, const char* name, xmlCharEncFlags flags, xmlCharEncodingHandler** out) noexcept {
  const auto encoding = name != nullptr ? rawtext::encodingOfName(name) : std::nullopt;
  if (encoding == rawtext::Encoding::SingleByte && (flags & XML_ENC_OUTPUT) == 0)
    return xmlCharEncNewCustomHandler(name, windows1252Convert, nullptr, nullptr, nullptr, nullptr, out);
  if (encoding == rawtext::Encoding::Latin1) name = "ISO-8859-1";
  if (encoding == rawtext::Encoding::Ascii) name = "US-ASCII";
  return static_cast<xmlParserErrors>(xmlCreateCharEncodingHandler(name, flags, nullptr, nullptr, out));
}

}  // namespace

void useOwnDecoders(_xmlParserCtxt* ctxt) { xmlCtxtSetCharEncConvImpl(ctxt, openConverter, nullptr); }

#else

// Older releases look a name up among registered aliases and handlers before the system's
// converter. The names are those rawtext::encodingOfName takes.
void useOwnDecoders(_xmlParserCtxt*) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    for (const std::string_view name : rawtext::namesOf(rawtext::Encoding::SingleByte))
      xmlNewCharEncodingHandler(std::string(name).c_str(), windows1252ToUtf8, nullptr);
    for (const auto& [encoding, own] :
         {std::pair{rawtext::Encoding::Latin1, "ISO-8859-1"}, std::pair{rawtext::Encoding::Ascii, "US-ASCII"}}) {
      for (const std::string_view name : rawtext::namesOf(encoding))
        if (xmlStrcasecmp(reinterpret_cast<const xmlChar*>(std::string(name).c_str()),
                          reinterpret_cast<const xmlChar*>(own)) != 0)
          xmlAddEncodingAlias(own, std::string(name).c_str());
    }
  });
}

#endif

bool ownWindows1252DecoderReads(const char* name) {
  if (LIBXML_VERSION < 21500) return true;
  return xmlStrcasecmp(reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>("windows-1252")) != 0 &&
         xmlStrcasecmp(reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>("cp1252")) != 0;
}

}  // namespace tarq
