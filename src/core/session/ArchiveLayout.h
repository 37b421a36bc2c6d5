#pragma once
// Sizes of the module's archive records and masks, and the number of event kinds.

inline constexpr int kAccRecordWithWeight = 32;    // function 4: doubles
inline constexpr int kAccRecordWithoutWeight = 20; // function 3: 32-bit counts
inline constexpr int kEventRecordSize = 10;
inline constexpr int kEventMaskSize = 8;
inline constexpr int kEventKindCount = 28;
