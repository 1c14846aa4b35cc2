@echo off
D:
