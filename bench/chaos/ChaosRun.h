#pragma once
// One seed's run: a random sequence of what engineers do with the program's command line,
// against simulated modules with faults, a journal with faults and signals at random moments,
// the invariants checked after every step by the harness's own reads. The seed alone chooses
// every step, so a run is played again from its seed; the program's timing may still take
// another path through a step.

#include "ChaosChecks.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TChaosEnvironment {
    QString program;    // the built kvt-nbiot-config
    TPgServer postgres; // invalid: no PostgreSQL steps
    bool verbose = false;
    bool root = false; // read-only files hold only for another user: such steps run as nobody
    // No step starts after it (a timed run); null: every step of the seed.
    const QDeadlineTimer* deadline = nullptr;
};

struct TChaosOutcome {
    uint64_t seed = 0;
    QString scenario;
    QStringList steps;        // the plan of each step taken, numbered
    QStringList breaks;       // each broken invariant, with its step
    QStringList notes;        // what is worth a look but breaks no invariant
    bool unstartable = false; // the program could not be started: nothing was judged
};

// Runs the seed's scenario whole (its length is the seed's, not the time's).
TChaosOutcome RunChaosSeed(uint64_t seed, const TChaosEnvironment& environment);

// Plants a fault for each check the harness makes on every run (a record deleted, a temporary
// left, a file cut short, an intact journal moved aside, a write recorded elsewhere, SIGTERM
// ignored) and gives those no check reported; empty when every one was caught.
QStringList RunChaosSelfTest(const TChaosEnvironment& environment);
