#pragma once
// The program's dialog templates. Each is built once, on first use, and lives
// until the process ends.

#include "platform/DialogTemplate.h"

namespace res {

const platform::DialogTemplate& AboutTemplate();   // 100
const platform::DialogTemplate& WizardTemplate();  // 102
const platform::DialogTemplate& PopupTemplate();   // 130

// By id; nullptr for an id that names no template.
const platform::DialogTemplate* FindTemplate(int id);

}  // namespace res
