#pragma once
// What the elements of an XML property list mean, whichever parser reads
// them: each parser reports start tags, end tags and text, and the builder
// turns them into a value or fails. Containers being built live on an
// explicit stack, so nesting costs heap, not call stack, and is cut off at
// kMaxDepth.
#include <KGPropertyList/Plist.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plist::detail {

class PlistBuilder {
 public:
  void start(std::string_view name);
  // End tags are matched to start tags by the parser.
  void end(std::string_view name);
  void characters(std::string_view text);
  void fail() { failed_ = true; }
  bool failed() const { return failed_; }
  // The value, once the document has ended; nothing when it was not a plist.
  std::optional<Value> finish();

 private:
  enum class Scalar { Key, String, Integer, Real, Boolean, Date, Data };
  struct Frame {
    Value container;
    std::string key;
    bool hasKey = false;
  };

  void beginScalar(Scalar kind);
  std::optional<Value> scalarValue(Scalar kind, std::string_view name);
  void attach(Value value);

  std::vector<Frame> stack_;
  std::optional<Value> root_;
  std::optional<Scalar> scalar_;
  std::string text_;
  bool sawPlist_ = false;
  bool plistClosed_ = false;
  bool failed_ = false;
};

}  // namespace plist::detail
