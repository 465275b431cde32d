#include "core/parserwords.h"

#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <cctype>
#include <cstdio>

namespace tarq {
namespace {

bool says(std::string_view message, std::string_view words) { return message.find(words) != std::string_view::npos; }

std::string named(const char* name) { return name && *name ? std::string(name) : std::string(); }

// XML_ERR_INVALID_CHAR: the parser names the character by its code point, as a decimal
// ("invalid xmlChar value 22") or a bare hexadecimal number ("Char 0x16 out of allowed range").
std::optional<std::string> characterInWords(const ParserFault& fault) {
  if (fault.number > 0x10FFFF)
    return "A character reference names a number beyond U+10FFFF, the last Unicode character";
  if (fault.number > 0)
    return "The character " + codePointName(static_cast<unsigned>(fault.number)) + " is not allowed in XML";
  if (says(fault.message, "0x0 ") || says(fault.message, "value 0"))
    return "The character " + codePointName(0) + " is not allowed in XML";
  // No character named: a byte that does not decode, or a character some releases do not name.
  if (says(fault.message, "UTF-8")) return "The text holds bytes that are not UTF-8";
  if (says(fault.message, "entity value")) return "A character in an entity's value is not allowed in XML";
  if (says(fault.message, "attribute value")) return "A character in an attribute value is not allowed in XML";
  return "A character in the text is not allowed in XML";
}

// A message this table does not know, without the routine that gave it: "xmlParseFoo: ",
// "xmlParseFoo : ", "SAX.xmlSAX2Foo(name) ", "internal error: ", a closing " !", and with a
// "%%" that was never formatted ("Space required after '%%'") made "%".
std::optional<std::string> withoutRoutines(std::string_view message) {
  std::string text(message);
  bool changed = false;
  const auto erasePrefix = [&](std::string_view prefix) {
    if (text.rfind(prefix, 0) != 0) return false;
    text.erase(0, prefix.size());
    return changed = true;
  };
  erasePrefix("internal error: ");
  erasePrefix("SAX.");
  if (text.rfind("xml", 0) == 0 && text.size() > 3 && std::isupper(static_cast<unsigned char>(text[3]))) {
    std::size_t end = 3;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    if (const std::size_t close = text.find(')', end); end < text.size() && text[end] == '(' && close != text.npos)
      end = close + 1;
    while (end < text.size() && (text[end] == ' ' || text[end] == ':')) ++end;
    text.erase(0, end);
    changed = true;
  }
  for (std::size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1)) {
    text.erase(at, 1);
    changed = true;
  }
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, " !") == 0) {
    text.erase(text.size() - 2);
    changed = true;
  }
  if (!changed) return std::nullopt;
  if (text.empty()) return "The text is not well-formed XML";
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// XML_ERR_NAME_REQUIRED covers every place a name is missing; the message says which.
std::optional<std::string> missingNameInWords(std::string_view message) {
  if (says(message, "DOCTYPE")) return "The document type declaration has no name after <!DOCTYPE";
  if (says(message, "ATTLIST") && says(message, "Attribute"))
    return "An attribute-list declaration lacks an attribute's name";
  if (says(message, "ATTLIST")) return "An attribute-list declaration has no element name after <!ATTLIST";
  if (says(message, "NOTATION") || says(message, "attribute name")) return std::nullopt;  // plain already
  if (says(message, "MixedContentDecl")) return "A mixed content model has no element name after '|'";
  if (says(message, "ElementDecl")) return "An element declaration has no element name after <!ELEMENT";
  if (says(message, "EntityDecl")) return "An entity declaration has no entity name after <!ENTITY";
  if (says(message, "PEReference")) return "A parameter entity reference has no name after '%'";
  if (says(message, "EntityRef")) return "An entity reference has no name after '&'";
  if (says(message, "StartTag") || says(message, "element name"))
    return "A start tag has no valid element name after '<'";
  return withoutRoutines(message);
}

}  // namespace

std::string codePointName(unsigned value) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", value);
  return name;
}

std::optional<std::string> parserFaultInWords(const ParserFault& fault) {
  const std::string_view m = fault.message;
  // Older releases report a too deep content model under the code of an unfinished one.
  if (says(m, "too deep")) return "Content models in the document type are nested more deeply than the parser allows";
  // The parser's limits, under codes that cover other faults too.
  if (says(m, "Comment too big")) return "A comment is longer than the parser allows";
  if (says(m, "CData section too big")) return "A CDATA section is longer than the parser allows";
  if (says(m, "Huge input lookup"))
    return "A tag, a declaration or a text without markup is longer than the parser allows";
  // Names past the dictionary's limit are reported as memory that could not be had.
  if (fault.code == XML_ERR_NO_MEMORY)
    return "The parser ran out of memory; a record with a great many different names does this";
  switch (fault.code) {
    case XML_ERR_INVALID_CHAR:
      return characterInWords(fault);
    case XML_ERR_INVALID_HEX_CHARREF:
      return "A character reference &#x...; has something other than hexadecimal digits before its ';'";
    case XML_ERR_INVALID_DEC_CHARREF:
      return "A character reference &#...; has something other than digits before its ';'";
    case XML_ERR_INVALID_CHARREF:
      return "A character reference is not well-formed";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
      return "An entity reference is not ended by ';'";
    case XML_ERR_PEREF_NO_NAME:
      return "A parameter entity reference has no name after '%'";
    case XML_ERR_PEREF_SEMICOL_MISSING:
      return "A parameter entity reference is not ended by ';'";
    case XML_ERR_PEREF_IN_INT_SUBSET:
    case XML_ERR_ENTITY_PE_INTERNAL:
      return "A parameter entity is referred to inside a declaration of the internal subset, where XML does not "
             "allow it";
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
      return "An attribute value does not start with \" or '";
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
      return "An attribute value is not closed by its quote";
    case XML_ERR_ENTITY_NOT_STARTED:
      return "An entity's value does not start with \" or '";
    case XML_ERR_ENTITY_NOT_FINISHED:
      // Names the entity when its declaration is not closed; otherwise its value has no quotes.
      if (const std::string entity = named(fault.name); !entity.empty())
        return "The declaration of the entity " + entity + " is not closed by '>'";
      return "An entity's value does not start with \" or '";
    case XML_ERR_ENTITY_CHAR_ERROR:
      if (fault.number == '%' || fault.number == '&')
        return "The character '" + std::string(1, static_cast<char>(fault.number)) +
               "' in an entity's value begins no reference";
      return "A '&' or '%' in an entity's value begins no reference";
    case XML_ERR_LITERAL_NOT_STARTED:
      return "A system identifier does not start with \" or '";
    case XML_ERR_PI_NOT_STARTED:
      return "A processing instruction has no target name after '<?'";
    case XML_ERR_PI_NOT_FINISHED:
      if (const std::string target = named(fault.name); !target.empty())
        return "The processing instruction " + target + " is not closed by '?>'";
      return "A processing instruction is not closed by '?>'";
    case XML_ERR_SPACE_REQUIRED:
      // A processing instruction's target names it; other spaces are named in plain words.
      if (const std::string target = named(fault.name); !target.empty())
        return "The processing instruction " + target + " needs a space after its target";
      if (says(m, "attributes construct")) return "A start tag's attributes need a space between them";
      // Newer releases look for the space before the name: "<!DOCTYPE>" is the same fault.
      if (says(m, "'DOCTYPE'")) return "The document type declaration has no name after <!DOCTYPE";
      if (says(m, "NOTATION name")) return "Space required after the NOTATION name";  // a stray quote
      break;
    case XML_ERR_NOTATION_NOT_STARTED:
      return "A NOTATION attribute type has no notation name";
    case XML_ERR_NMTOKEN_REQUIRED:
      return "An enumerated attribute type lacks a name token";
    case XML_ERR_MIXED_NOT_STARTED:
    case XML_ERR_MIXED_NOT_FINISHED:
      return "A mixed content model (#PCDATA|...)* needs '|' or ')*' here";
    case XML_ERR_ELEMCONTENT_NOT_STARTED:
      if (says(m, "EMPTY")) return "An element declaration needs EMPTY, ANY or a content model in parentheses";
      return "A content model needs an element name or '(' here";
    case XML_ERR_ELEMCONTENT_NOT_FINISHED:
      return "A content model needs ',', '|' or ')' here";
    case XML_ERR_SEPARATOR_REQUIRED:
      return "A content model mixes ',' and '|' in one group";
    case XML_ERR_NAME_REQUIRED:
      return missingNameInWords(m);
    case XML_ERR_NOTATION_PROCESSING:
      if (const std::string notation = named(fault.name); !notation.empty())
        return "The notation " + notation + " declares neither a SYSTEM nor a PUBLIC identifier";
      return "A notation declares neither a SYSTEM nor a PUBLIC identifier";
    case XML_ERR_INTERNAL_ERROR:
      // Older releases report what they cannot read in the document type as an internal error.
      if (says(m, "Markup declaration") || says(m, "InternalSubset"))
        return "The document type holds something that is not a markup declaration";
      if (says(m, "parsing attributes")) return "A start tag's attributes are not well-formed";
      break;
#if LIBXML_VERSION >= 21300  // the code newer releases give what they cannot read in the document type
    case XML_ERR_INT_SUBSET_NOT_FINISHED:
      return "The document type holds something that is not a markup declaration";
#endif
    default:
      break;
  }
  return withoutRoutines(m);
}

}  // namespace tarq
