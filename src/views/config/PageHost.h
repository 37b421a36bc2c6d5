#pragma once
// What a configuration page needs of the window that holds it: the session whose page data it
// shows, the operation runner, the information line for a write its encoder refuses, and the
// scale the dialogs it opens follow.

class QString;
class TModuleSession;
struct TFieldRefusal;

class TPageHost {
public:
    virtual ~TPageHost() = default;
    virtual TModuleSession& Session() = 0;
    // Starts operation n (nothing while one runs).
    virtual void RunOperation(int operation) = 0;
    // Shows the refusal of a page's Write by its encoder as the last result.
    virtual void RefuseWrite(int result) = 0;
    // A page's Write the user refused at the page's own question: said and recorded as
    // cancelled, like a refused clear.
    virtual void CancelWrite(int operation) = 0;
    // Shows why a page's Write sends nothing: a value its module item cannot hold (the last
    // result becomes ValueNotHeld), or a page with nothing ticked to write (a notice).
    virtual void RefuseValue(const TFieldRefusal& refusal) = 0;
    virtual void ShowNotice(const QString& text) = 0;
    // The window's scale in percent.
    virtual int Scale() const = 0;
};
