#pragma once

#include <stdexcept>
#include <string>

namespace tarq {

// A text that is not well-formed XML: the parser's reason, the line where it found the fault,
// that line's text (UTF-8) as the document's own encoding decodes it, and the column (in
// characters) where the parser names one, else 0.
class XmlParseError : public std::runtime_error {
 public:
  XmlParseError(std::string reason, int line, std::string lineText, int column = 0);
  const std::string& reason() const { return reason_; }
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& lineText() const { return lineText_; }

 private:
  std::string reason_;
  int line_;
  int column_;
  std::string lineText_;
};

}  // namespace tarq
