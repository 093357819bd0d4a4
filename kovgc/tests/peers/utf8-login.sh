# Login program that telnetd runs in place of /bin/login for the kovgc
# end-to-end test of a UTF-8 host: a shell in a UTF-8 locale whatever the
# machine's own, for the commands the test types.
# Argument: the test's folder, where it leaves its process id.
# telnetd hands on only TERM, so the search path and the locale are set here.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
LANG=C.UTF-8
LC_ALL=C.UTF-8
export PATH LANG LC_ALL
echo $$ > "$1/login.pid"
printf 'TERM=%s\n' "$TERM"
printf 'READY\n'
PS1='peer$ ' /bin/sh -i
# Output written just before the session closes can be lost: pause first.
sleep 1
