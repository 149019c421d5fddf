// Row 23 of the shopping screens, where the selection prompt and the dialogs
// stand: labels from column 32, 16 characters wide so that each covers the one
// before, and answers typed from column 49.
#pragma once

namespace quorven {

inline constexpr int kPromptRow = 23;
inline constexpr int kPromptLabelColumn = 32;
inline constexpr int kPromptAnswerColumn = 49;
// The return dialog's own label, "ITEM RETURN -->", stands left of the prompt.
inline constexpr int kReturnLabelColumn = 1;

}  // namespace quorven
