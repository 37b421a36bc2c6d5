#pragma once
// Operation 2: writes a new main or additional password into the module.

class TModuleSession;

int ChangePassword(TModuleSession& session);
