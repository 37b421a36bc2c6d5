# Unity builds: each target's files are compiled in batches of 16, so the large Qt headers are
# parsed once per batch instead of once per file. A clean build takes about a third of the time,
# which keeps the three trees of ./test.sh quick. KVT_UNITY=OFF compiles every file on its own,
# e.g. to check that each file includes what it uses.
option(KVT_UNITY "Compile each target's files in batches" ON)
if(KVT_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
