// Locale-independent number conversions of token texts (internal to the base library).
#pragma once
#include <cstdint>

// Leading decimal part as a double, as the C locale's atof reads it, except that
// hexadecimal is not taken ("0x10" gives 0). Non-numbers give 0.
double ParseDecimalDouble(const char* text);
// Leading decimal integer part, saturating at the 64-bit limits. Non-numbers give 0.
int64_t ParseDecimalInteger(const char* text);
// Hexadecimal digits after a "0x" prefix, saturating at 0xFFFFFFFF; "0x" alone gives 0.
uint32_t ParseHex32(const char* text);
int32_t ClampToInt32(int64_t value);
