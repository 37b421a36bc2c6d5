/*
 * Converts module texts between byte areas in the module's code page and QString, stopping at the
 * first zero byte when reading and zero-filling when writing.
 */
#include "core/session/TextFields.h"

#include "core/link/ModuleText.h"

#include <algorithm>
#include <cstring>

QString BytesText(const uint8_t* data, int length) {
    if (!data || length <= 0) return QString();
    const auto* end = std::find(data, data + length, uint8_t(0));
    return DecodeModuleText(data, std::size_t(end - data));
}

bool TextToArea(const QString& text, char* area, std::size_t size) {
    if (size == 0) return true;
    // Cutting to size - 1 characters before encoding keeps room for the final zero; memset then
    // clears whatever a longer earlier text left behind.
    const auto bytes = EncodeModuleText(QStringView(text).left(qsizetype(size - 1)));
    if (!bytes) return false;
    std::memset(area, 0, size);
    std::memcpy(area, bytes->data(), bytes->size());
    return true;
}
