#pragma once
// The settings dialog: every change is stored at once; "終了" only closes it. A change the store
// refuses is reported, and the dialog shows again what the store holds.

#include <string_view>

#include "dialogs/version_dialog.h"
#include "platform/services.h"

namespace kaleidra {

const WindowLayout& Form2Layout();

class Form2 : public WindowEvents {
 public:
  Form2(Services services, I_VER& version);

  void Load() override;
  void Unload() override;
  void Click(std::string_view control) override;

 private:
  void SetFromCode(Window& self, std::string_view control, int value);
  bool StoreChoice(Window& self, std::string_view control);
  void ShowStoredChoice(Window& self, std::string_view control);
  void RegisterPassword(Window& self);

  Services services_;
  I_VER& version_;
  Colour heldColour_ = kBlue;
};

}  // namespace kaleidra
