@echo off
echo args [%1] [%2] [%3]
call SUB.BAT inner
echo back in MAIN
exitcode 3
if errorlevel 4 echo wrong: level 4
if errorlevel 3 echo level is 3 or more
if not errorlevel 3 echo wrong: below 3
exitcode 0
if errorlevel 1 echo wrong: level 1
if not errorlevel 1 echo level is 0
pause
echo after pause
writefil OUT.TXT written by a host program
type OUT.TXT
NEXT.BAT chained
echo wrong: NEXT.BAT returned
