#pragma once
// The version dialog, opened from the settings dialog over its top-right corner.

#include <string_view>

#include "platform/forms.h"

namespace kaleidra {

const WindowLayout& I_VERLayout();

class I_VER : public WindowEvents {
 public:
  explicit I_VER(Forms& forms) : forms_(forms) {}

  void Load() override;
  void Click(std::string_view control) override;

 private:
  Forms& forms_;
};

}  // namespace kaleidra
