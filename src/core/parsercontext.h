#pragma once

#include <cstddef>
#include <memory>

struct _xmlParserCtxt;

namespace tarq {

class NameCache;

// Frees a parser context, and the document its declarations were kept in.
struct ParserContextFree {
  void operator()(_xmlParserCtxt* ctxt) const;
};

// A parser context, the bytes of text it has read and the names it has met.
struct KeptContext {
  KeptContext();
  ~KeptContext();
  KeptContext(KeptContext&&) noexcept;
  KeptContext& operator=(KeptContext&&) noexcept;

  std::unique_ptr<_xmlParserCtxt, ParserContextFree> parser;
  std::size_t read = 0;
  std::unique_ptr<NameCache> names;  // made with the context: its names' pointers are the context's
};

// The parser context one owner (a window's document, a batch run's worker) keeps from one
// record to the next: making and freeing a context, and its dictionary, costs more than
// parsing a small record. The names a context reads stay in its dictionary, which the parser
// limits to 10,000,000 bytes; so a context reads at most `bound` bytes of text in all (its names
// take no more than that) and is then retired for a new one: every text meets the limit where a
// new context would. One parse at a time; an owner is never shared between threads.
class ParserContext {
 public:
  static constexpr std::size_t kDefaultBound = std::size_t(4) << 20;

  explicit ParserContext(std::size_t bound = kDefaultBound);
  ~ParserContext();
  ParserContext(const ParserContext&) = delete;
  ParserContext& operator=(const ParserContext&) = delete;

  std::size_t bound() const { return bound_; }
  // How many contexts this owner has started: each retired one is followed by a new one.
  std::size_t contextsStarted() const { return started_; }

  // For a parse of `bytes` bytes: the kept context if it may read them too, with them counted;
  // else an empty one (and the kept one freed), which the parse fills with a new context.
  KeptContext take(std::size_t bytes);
  // A context that read a well-formed text, for the next parse; one that reached the bound is
  // freed instead.
  void keep(KeptContext context);
  // The parse made a new context.
  void started() { ++started_; }

 private:
  std::size_t bound_;
  std::size_t started_ = 0;
  KeptContext kept_;
};

}  // namespace tarq
