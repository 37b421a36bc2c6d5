#pragma once
// The maker's details shown by the about box: the one place to change them.

inline constexpr char kMakerUrl[] = "https://example.org/kvt-nbiot";
inline constexpr char kMakerNotice[] = "Service utility for KVT NB-IoT water meter modules";
