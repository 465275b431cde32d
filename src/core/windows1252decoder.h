#pragma once

struct _xmlParserCtxt;

namespace tarq {

// Makes the parser decode a text declaring windows-1252 (or CP1252, MS-ANSI) with the
// program's own table instead of the system's converter, so that every system reads it
// alike: Windows has no iconv. Any other encoding is looked up as libxml2 would.
void useOwnWindows1252Decoder(_xmlParserCtxt* ctxt);

}  // namespace tarq
