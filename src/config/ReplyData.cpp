#include "ReplyData.h"

#include "MainForm.h"
#include "Port.h"

TReplyData LastReply(const TMainForm& form) {
    const TPort* port = form.link.port;
    if (!port || !port->rxBuffer) return {};
    const int length = port->rxCount.load(std::memory_order_acquire) - 6;
    if (length <= 0) return {};
    return {port->rxBuffer + 4, length};
}
