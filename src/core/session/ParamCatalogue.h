#pragma once
// The catalogues of transmittable meter parameters: one for the device code "KVT_NBIOT
// (0x0505)" and a common one used when no device code is chosen.

#include <QString>
#include <cstdint>
#include <span>

struct TMeterParams {
    uint8_t function; // 0 ends a catalogue
    uint8_t p;
    uint8_t o;
    uint8_t t;
    uint8_t u;
    uint8_t fifth;
    const char* key;    // language key of the name
    const char* name;   // English default name
    const char* format; // the argument ranges, as "F=4, P=15, O=-1…-64, T=0, U=0"
};

// Row 0 is unused so that row numbers start at 1; the last row has function code 0.
std::span<const TMeterParams> DeviceCodeCatalogue();
std::span<const TMeterParams> CommonCatalogue();

// The catalogue for an index of the device code list: entry 0 selects the device code
// catalogue, anything else (no selection) the common one.
std::span<const TMeterParams> CatalogueFor(int deviceCodeIndex);
inline bool IsDeviceCodeCatalogue(int deviceCodeIndex) {
    return deviceCodeIndex == 0;
}

// Number of rows before the end row (row numbers 1..count).
int CatalogueRowCount(std::span<const TMeterParams> catalogue);

// r > 0 when row r matches the text, -r when only the P byte of row r (the first such row)
// matches, 0 otherwise. The device code catalogue compares the fifth byte as well for P of 192
// or more.
int FindCatalogueRow(const QString& text, std::span<const TMeterParams> catalogue,
                     bool deviceCodeCatalogue);

// The localised name of a row and its grid text "F=4, P=1, 0, 0, 0".
QString CatalogueRowName(const TMeterParams& row);
QString CatalogueRowText(const TMeterParams& row);

// The name that a parameter text gets in a grid: the row's name, "? " and the name of the row
// whose P matched, or "???".
QString ResolveParamName(const QString& text, int deviceCodeIndex);
