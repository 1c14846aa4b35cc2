@echo off
echo lone LF line
echo CR LF line
echo last line without an end