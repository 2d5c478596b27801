#pragma once
// What a responder that takes typed text adopts: the device's keyboard (and
// `kgsim type` and `kgsim key`) sends its keys to the key window's first
// responder through these. Return arrives as "\n" and tab as "\t".
#include <string>

class UIKeyInput {
 public:
  virtual ~UIKeyInput() = default;
  virtual bool hasText() const = 0;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
};
