@echo off
echo old first
rewrite SELF.BAT echo BY-OFFSET
echo old line
echo BY-LINE-NUMBER
