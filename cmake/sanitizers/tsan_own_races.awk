# Reads ThreadSanitizer's reports and prints those that concern the suite's
# own code alone; exits 1 when it printed one. A frame is ours when it lies
# in the program, outside the headers of the system's libraries that were
# compiled into it (Qt's, the C++ library's). A data race is ours when both
# its accesses were made by our code (the first frame of each access's
# stack past the sanitizer's runtime is ours); any other report when any of
# its stacks starts so.
#
# Qt 6 hands data between threads through futexes and atomics in its own
# library, which is not built with ThreadSanitizer: a hand-over between our
# code and Qt's (an event posted to the window thread, a slot object freed
# by whichever thread drops it last) looks like a race to it. Those pass;
# races between two pieces of our code, on any thread, fail
# (tsan_own_race_found checks this).
function ours(frame) {
    return frame !~ /\((lib[^ ()]*\.so|ld-linux)[^ ()]*\)$/ && frame !~ / \/usr\//
}
/^WARNING: ThreadSanitizer:/ {
    inside = 1; report = ""; own = 0; stack = 0
    race = ($0 ~ /data race/)
}
inside { report = report $0 "\n" }
inside && /^  [^ ].*:$/ {
    stack = !race || ($0 ~ /^  (Write|Read|Atomic|Previous)/)
    decided = 0
    next
}
inside && stack && !decided && /^    #[0-9]+ / {
    if ($0 ~ /libtsan\.so/) next
    decided = 1
    if (ours($0)) own++
    next
}
/^SUMMARY: ThreadSanitizer/ {
    if ((race && own >= 2) || (!race && own > 0)) { printf "%s", report; found = 1 }
    inside = 0
}
END { exit found }
