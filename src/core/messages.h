#pragma once

#include <string>
#include <string_view>

namespace tarq {

class XmlParseError;

// What a failure says that is no std::exception, and so carries no text of its own.
inline constexpr char kUnknownFailure[] = "The command failed for a reason the program cannot tell";

// The notice for an empty text: there is nothing to parse.
inline constexpr char kNothingToParse[] = "Please load a file to parse.";

// The text shown for a parse failure: the reason, "Line: N" and the first 40
// characters of the offending line, each on its own line (CR LF).
std::string parseFailureMessage(const XmlParseError& error);

// The first `count` characters of a UTF-8 text (a byte that starts no well-formed sequence
// counts as one character).
std::string_view firstCharacters(std::string_view utf8, std::size_t count);

// The error box ends a message with a full stop when its last character sorts after
// "." in byte order.
std::string withClosingFullStop(std::string message);

}  // namespace tarq
