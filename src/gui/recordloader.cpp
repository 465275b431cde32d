#include "gui/recordloader.h"

#include <system_error>

namespace tarq::gui {

RecordLoader::RecordLoader(XmlDocument& document, RecordText text) {
  const auto decode = [&document, text] { return decodeRecord(document, text); };
  try {
    decoded_ = std::async(std::launch::async, decode);
  } catch (const std::system_error&) {  // no thread to be had: the record is decoded when asked for
    decoded_ = std::async(std::launch::deferred, decode);
  }
}

RecordLoader::~RecordLoader() {
  if (decoded_.valid()) decoded_.wait();
}

DecodedRecord RecordLoader::result() { return decoded_.get(); }

}  // namespace tarq::gui
