#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "rawtext/editortext.h"

class QsciScintilla;

namespace tarq::gui {

// Texts up to this size are held with a style byte for every character, coloured and have
// the lines with findings marked. A larger one is held plain and has only a failure marked:
// once one line is marked Scintilla keeps a pointer for every line and about 64 bytes for
// each marked one. On a record of a million fields, where nearly every line has a finding,
// colouring and marks would cost some 100 MB and a second more to open, where the window is
// to take no more memory than xmllint does. 4 MB is about 150,000 fields.
inline constexpr long kMarkedTextLimit = 4L << 20;

// The editor's byte document: the text as UTF-8 with CR LF line breaks, the encoding it goes
// back to, and the Scintilla document that holds it (one without style bytes for a text over
// kMarkedTextLimit).
class EditorDocument {
 public:
  explicit EditorDocument(QsciScintilla& editor) : editor_(editor) {}
  // Puts the editor's own document back, which QScintilla releases itself.
  ~EditorDocument();
  EditorDocument(const EditorDocument&) = delete;
  EditorDocument& operator=(const EditorDocument&) = delete;

  // A view of the document itself: no copy, NUL bytes included. Valid until the next edit.
  std::string_view bytes() const;
  rawtext::Encoding encoding() const { return encoding_; }
  bool isEmpty() const;
  // Whether the text is at most kMarkedTextLimit long.
  bool isSmall() const;

  // The bytes the parser and Save as get: a view of the document itself for UTF-8, else the
  // text encoded back. Throws rawtext::UnencodableText rather than lose a character.
  class RawBytes {
   public:
    std::string_view bytes() const { return owned_.empty() ? view_ : std::string_view(owned_); }

   private:
    friend class EditorDocument;
    std::string owned_;
    std::string_view view_;
  };
  RawBytes rawBytes() const;

  // Replaces the whole text (NUL bytes included) with no undo history. A text over
  // kMarkedTextLimit is shown unwrapped; the editor's wrap mode comes back with a smaller one. `emptied` runs once
  // the new, empty document is in place and before the text comes in, told whether the text
  // is small: what it sets up (the colouring) then costs nothing for the old text or the new.
  void setText(const rawtext::EditorText& text, const std::function<void(bool small)>& emptied);

 private:
  void useStyledDocument(bool styled);
  void keepLineHeights();

  QsciScintilla& editor_;
  rawtext::Encoding encoding_ = rawtext::Encoding::Utf8;
  void* ownDocument_ = nullptr;  // while a document without styles is shown
  int wrap_ = 0;                 // the editor's wrap mode (QsciScintilla::WrapMode)
  bool unwrapped_ = false;       // wrap is off for the large text shown
};

}  // namespace tarq::gui
