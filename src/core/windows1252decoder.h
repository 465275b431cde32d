#pragma once

struct _xmlParserCtxt;

namespace tarq {

// Makes the parser read every encoding name the editor reads alike on every system, though
// Windows has no iconv: windows-1252 (or CP1252, MS-ANSI) with the program's own table
// instead of the system's converter, and each alias of ISO-8859-1 and US-ASCII (latin1, l1,
// ISO_8859-1, ANSI_X3.4-1968...) with libxml2's own decoder of that encoding. Any other
// encoding is looked up as libxml2 would.
void useOwnDecoders(_xmlParserCtxt* ctxt);

// Whether the program's decoder reads a text declaring this name: not from libxml2 2.15
// on for the names its own windows-1252 decoder takes (windows-1252, cp1252), which comes
// before any other and reads the five undefined bytes as the C1 controls of the same value.
bool ownWindows1252DecoderReads(const char* name);

}  // namespace tarq
