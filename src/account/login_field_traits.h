#pragma once
// The traits every login text field shares, so that the return key, the end of editing and the
// length limit of the root controller serve them all.
#include "platform/views/text_field.h"

namespace account {

// No border style, no autocorrection or autocapitalisation, return key "Done", clear button while
// editing, and `delegate` as the field's delegate (non-owning).
void applyLoginFieldTraits(platform::TextField& field, platform::TextFieldDelegate* delegate);

}  // namespace account
