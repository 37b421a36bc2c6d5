/*
 * Holds two fixed tables of meter parameter rows and chooses one from the device code list index.
 * It matches a parameter text such as "F=4, P=1, 0, 0, 0" against a table to give it a name.
 * Matching splits the text with the ParamText helpers and accepts only function codes 3, 4 and 16.
 * It then compares P first and O, T and U after it, plus the fifth byte for high P in the device
 * code table. ResolveParamName joins the lookup and the naming into the text a grid shows.
 */
#include "core/session/ParamCatalogue.h"

#include "core/session/ParamText.h"
#include "core/text/TextDef.h"

#include <array>
#include <vector>

namespace {

// Rows 0 and 21 are all zero: row 0 keeps the numbering starting at 1, and row 21 ends every scan
// with its function 0. That leaves 20 rows that can match.
constexpr std::array<TMeterParams, 22> kDeviceCodeRows = {{
    {0, 0, 0, 0, 0, 0, "", "", ""},
    {4, 0, 0, 0, 0, 0, "KVT_NBIOT/Param4_0_0_0_0_0", "Device identification number",
     "F=4, P=0, O=0, T=0, U=0"},
    {4, 1, 0, 0, 0, 0, "KVT_NBIOT/Param4_1_0_0_0_0", "Total accumulated readings",
     "F=4, P=1, O=0, T=0, U=0,128"},
    {4, 15, 0, 0, 0, 0, "KVT_NBIOT/Param4_15_0_0_0_0", "Device events archive",
     "F=4, P=15, O=-1…-64, T=0, U=0"},
    {4, 17, 0, 0, 0, 0, "KVT_NBIOT/Param4_17_0_0_0_0", "Device type", "F=4, P=17, O=0, T=0, U=0"},
    {4, 18, 0, 0, 0, 0, "KVT_NBIOT/Param4_18_0_0_0_0", "Serial number", "F=4, P=18, O=0, T=0, U=0"},
    {4, 19, 0, 0, 0, 0, "KVT_NBIOT/Param4_19_0_0_0_0", "Date of manufacture",
     "F=4, P=19, O=0, T=0, U=0"},
    {4, 20, 0, 0, 0, 0, "KVT_NBIOT/Param4_20_0_0_0_0", "Software version",
     "F=4, P=20, O=0, T=0, U=0"},
    {4, 21, 0, 0, 0, 0, "KVT_NBIOT/Param4_21_0_0_0_0", "Network address",
     "F=4, P=21, O=0, T=0, U=0"},
    {4, 22, 0, 0, 0, 0, "KVT_NBIOT/Param4_22_0_0_0_0", "User ID", "F=4, P=22, O=0, T=0, U=0"},
    {4, 24, 0, 0, 0, 0, "KVT_NBIOT/Param4_24_0_0_0_0", "Device parameters",
     "F=4, P=24, O=0, T=0, U=0…10"},
    {4, 27, 0, 0, 0, 0, "KVT_NBIOT/Param4_27_0_0_0_0",
     "Date and time of switch to the summer season", "F=4, P=27, O=0, T=0, U=0"},
    {4, 28, 0, 0, 0, 0, "KVT_NBIOT/Param4_28_0_0_0_0",
     "Date and time of switch to the winter season", "F=4, P=28, O=0, T=0, U=0"},
    {4, 32, 0, 0, 0, 0, "KVT_NBIOT/Param4_32_0_0_0_0", "Current date and time",
     "F=4, P=32, O=0, T=0, U=0,255"},
    {4, 33, 0, 0, 0, 0, "KVT_NBIOT/Param4_33_0_0_0_0", "Battery life",
     "F=4, P=33, O=0, T=0, U=0…2"},
    {4, 42, 255, 0, 0, 0, "KVT_NBIOT/Param4_42_0_0_0_0",
     "Accumulated readings at the beginning of the day", "F=4, P=42, O=-1…-64, T=0, U=0"},
    {4, 43, 255, 0, 0, 0, "KVT_NBIOT/Param4_43_0_0_0_0",
     "Accumulated readings at the beginning of the month", "F=4, P=43, O=-1…-32, T=0, U=0"},
    {4, 44, 255, 0, 0, 0, "KVT_NBIOT/Param4_44_0_0_0_0",
     "Accumulated readings at the beginning of the year", "F=4, P=44, O=-1…-16, T=0, U=0"},
    {4, 49, 0, 0, 1, 0, "KVT_NBIOT/Param4_49_0_0_0_0", "Device events",
     "F=4, P=49, O=0, T=0, U=1…32"},
    {4, 68, 0, 0, 0, 0, "KVT_NBIOT/Param4_68_0_0_0_0", "Expansion module configuration",
     "F=4, P=68, O=0, T=0, U=0"},
    {4, 69, 0, 0, 0, 0, "KVT_NBIOT/Param4_69_0_0_0_0", "Configuration of NBIOT",
     "F=4, P=69, O=0…255, T=0, U=0"},
    {0, 0, 0, 0, 0, 0, "", "", ""},
}};

// The common table has a single real row, so CatalogueRowCount gives 1 and only the identification
// number can match by name.
constexpr std::array<TMeterParams, 3> kCommonRows = {{
    {0, 0, 0, 0, 0, 0, "", "", ""},
    {4, 0, 0, 0, 0, 0, "Common/Param4_0_0_0_0_0", "Device identification number",
     "F=4, P=0, O=0, T=0, U=0"},
    {0, 0, 0, 0, 0, 0, "", "", ""},
}};

} // namespace

std::span<const TMeterParams> DeviceCodeCatalogue() {
    return kDeviceCodeRows;
}
std::span<const TMeterParams> CommonCatalogue() {
    return kCommonRows;
}

std::span<const TMeterParams> CatalogueFor(int deviceCodeIndex) {
    return IsDeviceCodeCatalogue(deviceCodeIndex) ? DeviceCodeCatalogue() : CommonCatalogue();
}

int CatalogueRowCount(std::span<const TMeterParams> catalogue) {
    // Starts at 1 to skip the unused row and stops at the first function 0 or at the end of the
    // span; for the device code table this gives 20.
    int count = 0;
    for (size_t i = 1; i < catalogue.size() && catalogue[i].function != 0; ++i)
        ++count;
    return count;
}

int FindCatalogueRow(const QString& text, std::span<const TMeterParams> catalogue,
                     bool deviceCodeCatalogue) {
    // Returns 0 for an empty text, a text without "F=" and ", P=", a function code other than 3, 4
    // or 16, or no argument bytes.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    const TParamTextParts parts = SplitParamText(trimmed);
    if (!parts.valid) return 0;
    const int function = ParamFunctionCode(parts.function);
    if (function != 3 && function != 4 && function != 16) return 0;
    // Reads at most five bytes: P, O, T, U and the fifth. Extra arguments are ignored.
    const std::vector<uint8_t> args = ParamArgumentBytes(parts.arguments, 5);
    if (args.empty()) return 0;

    // Holds the first row with the same P. Real rows start at 1, so 0 means no such row was found.
    int firstP = 0;
    for (size_t r = 1; r < catalogue.size() && catalogue[r].function != 0; ++r) {
        const TMeterParams& row = catalogue[r];
        if (row.p != args[0]) continue;
        if (firstP == 0) firstP = static_cast<int>(r);
        bool match;
        // Only the argument bytes are compared, never row.function, so a text with F=3 or F=16 can
        // still match an F=4 row. For example, "F=4, P=1, 0, 0, 0" gives bytes 1, 0, 0, 0 and
        // returns 2, while "F=4, P=1, 0, 0, 5" fails on U and returns -2.
        if (deviceCodeCatalogue && row.p >= 192)
            match = args.size() >= 5 && row.o == args[1] && row.t == args[2] && row.u == args[3] &&
                    row.fifth == args[4];
        else
            match = args.size() >= 4 && row.o == args[1] && row.t == args[2] && row.u == args[3];
        if (match) return static_cast<int>(r);
    }
    // If P never matched, firstP is still 0, and so is the result.
    return -firstP;
}

QString CatalogueRowName(const TMeterParams& row) {
    return Tr(TextDef{row.key, row.name});
}

QString CatalogueRowText(const TMeterParams& row) {
    // The grid text labels only F and P, and leaves out the fifth byte.
    return QStringLiteral("F=%1, P=%2, %3, %4, %5")
        .arg(row.function)
        .arg(row.p)
        .arg(row.o)
        .arg(row.t)
        .arg(row.u);
}

QString ResolveParamName(const QString& text, int deviceCodeIndex) {
    const auto catalogue = CatalogueFor(deviceCodeIndex);
    const int r = FindCatalogueRow(text, catalogue, IsDeviceCodeCatalogue(deviceCodeIndex));
    if (r > 0) return CatalogueRowName(catalogue[r]);
    // A negative r indexes the first row whose P matched; the "? " prefix marks the name as a
    // guess based on P alone.
    if (r < 0) return QStringLiteral("? ") + CatalogueRowName(catalogue[-r]);
    return QStringLiteral("???");
}
