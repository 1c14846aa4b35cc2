@echo off
D:
writefil NODE%LNRNODE%.TXT written on node %LNRNODE%
