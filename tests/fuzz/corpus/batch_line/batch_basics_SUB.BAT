@echo off
echo SUB got [%1]
