#pragma once

struct _xmlParserCtxt;

namespace tarq {

// Makes the parser decode a text declaring windows-1252 (or CP1252, MS-ANSI) with the
// program's own table instead of the system's converter, so that every system reads it
// alike: Windows has no iconv. Any other encoding is looked up as libxml2 would.
void useOwnWindows1252Decoder(_xmlParserCtxt* ctxt);

// Whether the program's decoder reads a text declaring this name: not from libxml2 2.15
// on for the names its own windows-1252 decoder takes (windows-1252, cp1252), which comes
// before any other and reads the five undefined bytes as the C1 controls of the same value.
bool ownWindows1252DecoderReads(const char* name);

}  // namespace tarq
