@echo off
echo NEXT got [%1]
