#!/usr/bin/env bash
# A throwaway PostgreSQL server for the journal's tests, sourced by test.sh: a cluster of its own
# in a temporary folder, listening on a Unix socket in that folder only, run by an unprivileged
# user, with password authentication (the password in a password file of its own, as a team's
# users keep theirs).
#   kvt_pg_start   starts it and exports KVT_TEST_POSTGRES (the "postgres" database's name, which
#                  the tests create their own databases beside) and PGPASSFILE
#   kvt_pg_stop    stops it and removes everything it made
KVT_PG_PORT=${KVT_PG_PORT:-54329}

kvt_pg_start() {
    local bin
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
        echo "PostgreSQL is not installed" >&2
        return 1
    fi
    KVT_PG_DIR=$(mktemp -d /tmp/kvt-pg.XXXXXX)
    local run=()
    if [ "$(id -u)" -eq 0 ]; then
        # The server refuses to run as root.
        id kvtpg >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin kvtpg
        chown kvtpg "$KVT_PG_DIR"
        run=(runuser -u kvtpg --)
    fi
    chmod 700 "$KVT_PG_DIR"
    local password
    password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    local pwfile="$KVT_PG_DIR/initial-password"
    printf '%s\n' "$password" > "$pwfile"
    [ "$(id -u)" -eq 0 ] && chown kvtpg "$pwfile"
    "${run[@]}" "$bin/initdb" -D "$KVT_PG_DIR/data" -U kvt --auth=scram-sha-256 \
        --pwfile="$pwfile" -E UTF8 --no-locale >"$KVT_PG_DIR/initdb.log" 2>&1 || {
        cat "$KVT_PG_DIR/initdb.log" >&2
        return 1
    }
    rm -f "$pwfile"
    "${run[@]}" "$bin/pg_ctl" -D "$KVT_PG_DIR/data" -l "$KVT_PG_DIR/server.log" -w \
        -o "-k $KVT_PG_DIR -c listen_addresses='' -p $KVT_PG_PORT -c max_connections=200 -c fsync=off" \
        start >/dev/null || {
        cat "$KVT_PG_DIR/server.log" >&2
        return 1
    }
    KVT_PG_RUN=("${run[@]}")
    KVT_PG_BIN=$bin
    export PGPASSFILE="$KVT_PG_DIR.pgpass"
    printf '*:*:*:kvt:%s\n' "$password" > "$PGPASSFILE"
    chmod 600 "$PGPASSFILE"
    export KVT_TEST_POSTGRES="postgresql://kvt@/postgres?host=$KVT_PG_DIR&port=$KVT_PG_PORT"
    echo "PostgreSQL for the tests: $KVT_TEST_POSTGRES"
}

kvt_pg_stop() {
    [ -n "${KVT_PG_DIR:-}" ] || return 0
    "${KVT_PG_RUN[@]}" "$KVT_PG_BIN/pg_ctl" -D "$KVT_PG_DIR/data" -m immediate -w stop \
        >/dev/null 2>&1 || true
    rm -rf "$KVT_PG_DIR" "$KVT_PG_DIR.pgpass"
    KVT_PG_DIR=
}
