// Every display step of the main window fed an arbitrary reply: the configuration steps that
// show the reply just received, the archive and event rows, the event masks and the debug
// answers. With the first byte odd, the input is the configuration image instead (what a
// configuration file or an earlier read left there), shown by the image steps.

#include "FuzzSupport.h"
#include "core/session/ReadSteps.h"
#include "views/config/ConfigSteps.h"

#include <QPlainTextEdit>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<TConfigImage>);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    TMainForm& form = fuzz::Form();

    if (data[0] & 1) {
        TConfigImage image{};
        std::memcpy(&image, data + 1, std::min(size - 1, sizeof image));
        form.config = image;
        for (int step = -1; step < 16; ++step)
            form.Show(UiShowConfigStep, step, TReplyCopy{});
        TakeAllPages(form.ConfigPages());
        (void)EncodeAllPages(form.session.pages, form.config);
    } else {
        // The reply as the worker copies it for the window, at most the port's buffer.
        TReplyCopy reply;
        reply.bytes.assign(data + 1, data + 1 + std::min<size_t>(size - 1, 1023));
        for (int step = 16; step <= 45; ++step)
            form.Show(UiShowConfigStep, step, reply);
        for (int code : {UiEventStateRow, UiEventArchiveRecord, UiAccRecord, UiEventMasks}) {
            form.archiveSelector = 1 + data[0] / 2 % 3;
            // The values the bodies pass: 0 prepares, then rows or records counted from 1.
            for (int value = 0; value <= (code == UiEventMasks ? 1 : 4); ++value)
                form.Show(code, value, reply);
        }
        for (int code : {UiDebugRes, UiDebugOff, UiDebugBuf})
            form.Show(code, 0, reply);
        form.DebugMemo->clear();
    }
    return 0;
}
