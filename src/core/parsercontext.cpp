/*
 * Keeps one libxml2 parser context between records for one owner, handing it out while its running
 * byte count stays within the bound and freeing it otherwise.
 */
#include "core/parsercontext.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <utility>

#include "core/namecache.h"

namespace tarq {

void ParserContextFree::operator()(_xmlParserCtxt* ctxt) const {
  if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
}

KeptContext::KeptContext() = default;
KeptContext::~KeptContext() = default;
KeptContext::KeptContext(KeptContext&&) noexcept = default;
KeptContext& KeptContext::operator=(KeptContext&&) noexcept = default;

ParserContext::ParserContext(std::size_t bound) : bound_(bound) {}
ParserContext::~ParserContext() = default;

KeptContext ParserContext::take(std::size_t bytes) {
  KeptContext context = std::exchange(kept_, KeptContext());
  // With a bound of 4 MiB and 3 MiB already read, a 2 MiB parse gets an empty context instead,
  // whose count then starts at 2 MiB.
  if (!context.parser || context.read + bytes > bound_) context = KeptContext();
  context.read += bytes;
  return context;
}

void ParserContext::keep(KeptContext context) {
  if (context.read >= bound_) return;
  kept_ = std::move(context);
}

}  // namespace tarq
