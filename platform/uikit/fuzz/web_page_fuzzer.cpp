// Any bytes as a page: the text kept stays bounded and valid UTF-8.
#include <KGFoundation/Unicode.h>
#include <KGUIKit/WebPage.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view html(reinterpret_cast<const char*>(data), size);
  auto page = kg::ui::webPageFromHTML(html);
  if (!kg::unicode::isValidUtf8(page.title)) std::abort();
  std::size_t total = 0;
  for (const auto& block : page.blocks) {
    if (block.text.empty() || !kg::unicode::isValidUtf8(block.text)) std::abort();
    total += block.text.size();
  }
  if (total > kg::ui::kMaxWebText + 64 || page.blocks.size() > kg::ui::kMaxWebBlocks) std::abort();
  return 0;
}
