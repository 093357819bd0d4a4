# Login program that telnetd runs in place of /bin/login for the kovgc
# end-to-end test with vttest: vttest on a 25 x 80 screen (80 columns at
# most), logging its exchanges to vttest.log in the test's folder.
# Argument: the test's folder, where it leaves its process id.
# telnetd hands on only TERM, so the search path is set here.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
echo $$ > "$1/login.pid"
cd "$1" || exit 1
vttest -l 25x80.80
# Output written just before the session closes can be lost: pause first.
sleep 1
