# Login program that telnetd runs in place of /bin/login for the kovgc
# end-to-end test: it draws a known VT100 screen (colours, cursor
# addressing, line drawing), then runs a shell for the keys the test types.
# Argument: the test's folder, where it leaves its process id.
# telnetd hands on only TERM, so the search path is set here.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
echo $$ > "$1/login.pid"

esc=$(printf '\033')
printf '%s' "${esc}[2J${esc}[H"
printf 'TERM=%s\n' "$TERM"
# Row 3, column 5: bright red on blue, then the default rendition again.
printf '%s' "${esc}[3;5H${esc}[1;31;44mRED ON BLUE${esc}[0m."
# Row 5, column 10: green.
printf '%s' "${esc}[5;10H${esc}[32mgreen${esc}[m"
# Rows 7 to 9: a box in DEC special graphics, then ASCII again.
printf '%s' "${esc}[7;1H${esc}(0lqqk"
printf '%s' "${esc}[8;1Hx  x"
printf '%s' "${esc}[9;1Hmqqj${esc}(B"
printf '%s' "${esc}[12;1HREADY"
printf '\n'

PS1='peer$ ' /bin/sh -i
# Output written just before the session closes can be lost: pause first.
sleep 1
