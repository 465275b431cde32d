#pragma once

#include <future>

#include "core/record.h"

namespace tarq::gui {

// Decodes a record on a second thread while the window gives the editor the same text: the
// road's result is the one Parse XML gives once the editor holds those bytes. The thread
// touches only the document and the text, never a widget.
class RecordLoader {
 public:
  // Starts decoding. Neither the document nor the bytes `text` views may change or go until
  // result() has returned or the loader is gone.
  RecordLoader(XmlDocument& document, RecordText text);
  // Waits for the thread.
  ~RecordLoader();
  RecordLoader(const RecordLoader&) = delete;
  RecordLoader& operator=(const RecordLoader&) = delete;

  // Waits for the record; called once.
  DecodedRecord result();

 private:
  std::future<DecodedRecord> decoded_;
};

}  // namespace tarq::gui
