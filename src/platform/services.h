#pragma once
// Everything the portable program asks of its backend, handed to start-up as one bundle.

#include "platform/forms.h"
#include "platform/password_primitives.h"
#include "platform/settings_store.h"
#include "platform/window_system.h"

namespace kaleidra {

struct Services {
  SettingsStore& store;
  WindowSystem& windows;
  Forms& forms;
  PasswordPrimitives& passwords;
};

}  // namespace kaleidra
