#pragma once
// What a configuration page needs of the window that holds it: the session whose page data it
// shows, the operation runner, the information line for a write its encoder refuses, and the
// scale the dialogs it opens follow.

class TModuleSession;

class TPageHost {
public:
    virtual ~TPageHost() = default;
    virtual TModuleSession& Session() = 0;
    // Starts operation n (nothing while one runs).
    virtual void RunOperation(int operation) = 0;
    // Shows the refusal of a page's Write by its encoder as the last result.
    virtual void RefuseWrite(int result) = 0;
    // The window's scale in percent.
    virtual int Scale() const = 0;
};
