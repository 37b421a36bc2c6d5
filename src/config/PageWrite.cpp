/*
 * Helpers for a page's Write: one checks the page data and passes any refused field to the host,
 * the other builds the nothing-to-write message.
 */
#include "PageWrite.h"

#include "ModuleSession.h"
#include "PageHost.h"
#include "RunnerTexts.h"

bool RefusedOnPage(TPageHost& host, TPage page) {
    const std::optional<TFieldRefusal> refusal = CheckPage(host.Session().pages, page);
    if (refusal) host.RefuseValue(*refusal);
    return refusal.has_value();
}

QString NothingToWriteText(const QString& boxCaption) {
    QString caption = boxCaption;
    // The ampersands that mark keyboard shortcuts in a caption are removed, so "&Server" is shown
    // as "Server" in the message.
    caption.remove(u'&');
    return Tr(kMainFormNothingToWriteText).arg(caption);
}
