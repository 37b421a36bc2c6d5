/*
 * Holds the simulator's help as a single table: name, summary, synopsis, description, the options
 * with their texts, the exit status, and trailing sections with examples and a cross-reference.
 */
#include "sim/SimHelp.h"

const THelpTable& SimHelpTable() {
    // A function-local static, built once on the first call (the language makes that
    // initialisation thread-safe). It lives until the program ends, so callers may keep the
    // reference it returns.
    static const THelpTable table{
        "kvt-nbiot-sim",
        "a simulated KVT NB-IoT module on a pseudo-terminal",
        "kvt-nbiot-sim [--baud N] [--quiet] [--modules N [--first-serial DIGITS]\n"
        "              [--fault-keep-old M:P.O]...]",
        "Serves a simulated module on a pseudo-terminal, whose name it prints first, until\n"
        "SIGINT or SIGTERM; each exchange is printed as the request (<-) and the reply (->)\n"
        "in hexadecimal, secrets as **.",
        {
            {"Options",
             {
                 {2, "--baud N", "pace replies as a line at N bit/s would (8E1)"},
                 {2, "--quiet", "do not print the exchanges"},
                 {2, "--modules N",
                  "N new modules (1 to 1000000) put on the probe one\n"
                  "after another, each with its own factory serial number\n"
                  "(10000001, 10000002, ...), each taken off once its\n"
                  "configuration has been written and the line has been\n"
                  "quiet for a moment"},
                 {2, "--first-serial DIGITS",
                  "the first module's serial number (1 to 16 digits), the\n"
                  "next ones counting up from it: one stack per probe, each\n"
                  "with modules of its own"},
                 {2, "--fault-keep-old M:P.O",
                  "module M acknowledges its first write to item P.O (such\n"
                  "as 21.0, the network address) but keeps its old value"},
                 {2, "--help", "this text"},
             }},
        },
        "Exit status: 0 stopped by a signal, 1 no pseudo-terminal, 2 usage error.",
        {
            {"Examples",
             {},
             "A module for the program to read:\n\n"
             "  kvt-nbiot-sim --quiet &\n"
             "  kvt-nbiot-config --cli read-config --port /dev/pts/3 --out demo.cfg\n\n"
             "A box of three new modules, the second of which fails its verification:\n\n"
             "  kvt-nbiot-sim --modules 3 --fault-keep-old 2:21.0"},
            {"See also", {}, "kvt-nbiot-config(1)"},
        },
    };
    // The limits in these texts (1 to 1000000 modules, 1 to 16 digits, exit statuses 0, 1 and 2)
    // must be kept in step with the checks made in main.
    return table;
}
