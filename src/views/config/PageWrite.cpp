/*
 * Checks run by a page's Write before it sends anything. RefusedOnPage runs CheckPage on the
 * session's page data and passes any refusal to the host.
 */
#include "views/config/PageWrite.h"

#include "core/session/ModuleSession.h"
#include "core/session/RunnerTexts.h"
#include "views/config/PageHost.h"

bool RefusedOnPage(TPageHost& host, TPage page) {
    const std::optional<TFieldRefusal> refusal = CheckPage(host.Session().pages, page);
    if (refusal) host.RefuseValue(*refusal);
    return refusal.has_value();
}

QString NothingToWriteText(const QString& boxCaption) {
    QString caption = boxCaption;
    caption.remove(u'&');
    return Tr(kMainFormNothingToWriteText).arg(caption);
}
